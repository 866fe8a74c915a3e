#include "Start.h"
#include "Session.h"
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>
#include <QTranslator>

namespace Start {

static HlavniOkno g_hlavniOkno;

void nastavHlavniOkno(HlavniOkno factory)
{
    g_hlavniOkno = std::move(factory);
}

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

    QWidget *w = nullptr;
    if (g_hlavniOkno) {
        w = g_hlavniOkno();
    } else {
        auto *bare = new QMainWindow;
        bare->setObjectName("frmMain");
        bare->setWindowTitle("Kelvor CK");
        bare->setCentralWidget(new QMdiArea(bare));
        bare->resize(1024, 700);
        w = bare;
    }
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return app.exec();
}

} // namespace Start
