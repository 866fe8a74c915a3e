// Lays out a travel contract of 9 travellers with five price items each, into the preview and
// onto a PDF printer, as the document engine does when a user previews and prints it. It
// prints the time of the first run and the mean of the further runs of each.
#include <QApplication>
#include <QElapsedTimer>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include "helpers/Prompt.h"
#include "core/data/Schema.h"
#include "core/data/Session.h"
#include "VzorovaSmlouva.h"
#include "printing/frmTisk.h"

namespace {

// Answers the print dialog with a PDF file, all pages.
class DoPdf : public Prompt::Provider
{
public:
    QString soubor;
    int message(const Prompt::Request &) override { return Prompt::Ok; }
    QString input(const Prompt::Request &, bool *ok) override { *ok = false; return {}; }
    QString file(const Prompt::Request &) override { return {}; }
    bool printer(const Prompt::Request &, QPrinter *p) override
    {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(soubor);
        p->setPrintRange(QPrinter::AllPages);
        return true;
    }
};

void zmer(const char *krok, int opakovani, const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    const double prvni = t.nsecsElapsed() / 1e9;
    t.restart();
    for (int i = 0; i < opakovani; ++i)
        f();
    std::printf("%-32s first %7.3f s   mean of %d %7.3f s\n", krok, prvni, opakovani,
                t.nsecsElapsed() / 1e9 / opakovani);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("KELVORCK_DIR", dir.path().toUtf8());
    App::AppDir = dir.path();
    nastavDb(Database::openSqlite(dir.filePath(QStringLiteral("VexData.mdb"))));
    VytvorTabulky(db());
    VlozVychoziData(db());
    VzorovaSmlouva::Naplnit(db(), 9, 5);

    DoPdf pdf;
    pdf.soubor = dir.filePath(QStringLiteral("smlouva.pdf"));
    Prompt::setProvider(&pdf);
    const int opakovani = 10;
    zmer("contract of 9 to the preview", opakovani, [] {
        frmTisk f;
        f.setInter(VzorovaSmlouva::Smlouva);
        f.Run(Dokument::Smlouva);
    });
    zmer("contract of 9 to a PDF", opakovani, [] {
        frmTisk f;
        f.setDokument(Dokument::Smlouva);
        f.setInter(VzorovaSmlouva::Smlouva);
        f.findChild<QPushButton *>(QStringLiteral("cmdTisk"))->click();
    });
    Prompt::setProvider(nullptr);
    odeberDb();   // the connection goes before the application
    return 0;
}
