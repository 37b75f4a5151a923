// The plug-in's model: its own tower read from a model file that ImportVek opens and keeps open
// until CloseVek or the next import, and the tower properties of FileProp.
#pragma once

#include "platform/text.h"

#include <cstdint>
#include <filesystem>
#include <span>

class CTower;

// The plug-in's one tower, made on first use; the current tower of the model code.
CTower& PluginTower();
// The tabulator ("制表人"): kept for process cards, never read from or written to a model file.
CString& TowerTabulator();
// The file's value after the used-leg word of the body, as the last import read it.
int16_t& TowerStoredLegCount();

// Whether a model file is open (also one whose title was refused).
bool IsModelFileOpen();
// The part of a path ModelFilePath keeps: up to the first '.' of the file name (a '.' in a
// folder name is not the extension's); empty when the name has none.
CString ModelPathStem(const CString& path);

// Reads the model file's header and body into the plug-in's tower: 1 when read, 0 when the title
// was refused or the body stopped on an error (its text shown). Any version is read.
int ReadPluginModel(std::span<const uint8_t> bytes);
// The body reader of the plug-in: 1, or 0 after showing the error text.
class CArchive;
int ReadPluginModelBody(CArchive& ar);

// Lists of the drawings that point into the model register a function that empties them; CloseVek
// and every import call them all before the model is freed.
void OnModelFreed(void (*empty)());

// Commands.
void ImportVek();
void CloseVek();
void FileProp();
// ImportVek on a path, without the file dialog.
void ImportVekFile(const std::filesystem::path& path);
