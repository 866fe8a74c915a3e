#include "Start.h"
#include "Session.h"
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>
#include <QTranslator>

namespace Start {

// Qt's own Czech texts (Ano, Ne, Storno) and the Czech number and date formats.
static void nastavCestinu(QApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    auto *tr = new QTranslator(&app);
    if (tr->load(QLocale(QLocale::Czech), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(tr);
}

int Main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName("KelvorCK3");
    nastavCestinu(app);
    App::AppDir = App::urciAppDir();

    QMainWindow w;
    w.setObjectName("frmMain");
    w.setWindowTitle("Kelvor CK");
    w.setCentralWidget(new QMdiArea(&w));
    w.resize(1024, 700);
    w.show();
    return app.exec();
}

} // namespace Start
