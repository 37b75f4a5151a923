// The library files of the angle gauge (".jgg"), angle size (".jgt") and bolt size (".lst") tables.
#pragma once

// Each function writes its live table to the file when write is nonzero, else reads the file
// into the table. Failures are shown in a message box by the function itself and the function
// returns normally. A read fills a working copy and replaces the live table only when the
// whole file was read without a fault, so a failed read leaves the live table, count included,
// as it was. A write replaces the file whole or leaves it as it was.
void ReadWriteZhunJuFile(const char* fileName, int write);
// An empty file name returns at once without a message.
void ReadWriteJgGuiGeFile(const char* fileName, int write);
// An empty file name returns at once without a message. Reading forms each row's name and head
// size anew and keeps the second and third weights the working copy held at that position.
void ReadWriteLsGuiGeFile(const char* fileName, int write);
