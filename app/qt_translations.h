// Qt's own texts in Chinese: the standard buttons, the file dialogs and the other texts of the
// toolkit, from the Qt translation catalogue installed with the system.
#pragma once

class QCoreApplication;
class QTranslator;

// Loads "qtbase_zh_CN" from Qt's translation folder and installs it in the application, which
// owns it from then on. The translator, or null when the catalogue is missing (texts stay English).
QTranslator* InstallQtTranslations(QCoreApplication& app);
