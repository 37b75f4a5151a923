// The program's entry: the Qt application, the application object's start-up and the message loop.
#include "app/collab/collab_app.h"
#include "app/qt_translations.h"
#include "app/vekapp.h"
#include "model/document/vekdoc.h"
#include "platform/paths.h"
#include "platform/session_signals.h"

#include <QApplication>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // A logout that comes while the toolkit starts is held for the start to take, as later ones
    // are: the program ends with its settings whole rather than killed.
    CatchSessionEndSignals();
    QApplication qapp(argc, argv);
    // The toolkit's own texts (standard buttons, file dialogs) in the interface's language.
    InstallQtTranslations(qapp);
    // Library files and settings are read with strtod: numbers always use the '.' decimal point.
    std::setlocale(LC_NUMERIC, "C");

    // The program's own path stands first, wherever the program was started from.
    std::vector<std::string> args(argv, argv + argc);
    std::filesystem::path self = GetProgramFolder();
    if (!args.empty() && !self.empty())
        args[0] = (self / std::filesystem::path(args[0]).filename()).string();

    CVekApp app;
    app.SetDocumentFactory([] { return std::make_unique<CVekDoc>(); });
    InstallCollaboration(app);
    if (!app.InitInstance(args))
        return app.ExitInstance();
    qapp.exec();
    return app.ExitInstance();
}
