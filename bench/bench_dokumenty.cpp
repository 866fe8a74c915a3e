// Lays out address labels of 5 000 customers (about 210 pages) and the payments overview of a
// tour of 500 contracts with 1 500 receipts, into the preview, as the document engine does
// when a user previews them. It prints the time of the first run and the mean of the further runs.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include "printing/data/ArchStitku.h"
#include "helpers/Prompt.h"
#include "core/data/Schema.h"
#include "core/data/Session.h"
#include "VzorovyZajezd.h"
#include "printing/frmTisk.h"

namespace {

// The first run is timed apart because it may pay for work that later runs find done. The text
// printed comes from that run, and the further results are dropped. The mean divides by opakovani,
// so it must be at least 1.
void zmer(const char *krok, int opakovani, const std::function<QString()> &f)
{
    QElapsedTimer t;
    t.start();
    const QString stran = f();
    const double prvni = t.nsecsElapsed() / 1e9;
    t.restart();
    for (int i = 0; i < opakovani; ++i)
        f();
    std::printf("%-40s %-8s first %7.3f s   mean of %d %7.3f s\n", krok, qPrintable(stran), prvni, opakovani,
                t.nsecsElapsed() / 1e9 / opakovani);
    // Flushed so that each result shows at once, even when the output goes to a pipe.
    std::fflush(stdout);
}

void Naplnit(Database &d)
{
    // One transaction around all the inserts spares SQLite a commit for each row.
    Transakce t(d);
    VzorovyZajezd::Vytvor(d);
    OtevriArchStitku(d);
    const char *const prijmeni[] = {"Dvořák", "Černá", "Šťastný", "Kučerová", "Procházka", "Růžičková", "Novotný"};
    // For i = 9 this gives customer 100009, titled "Ing.", named "Šťastný9" (9 % 7 = 2), at
    // "Lipová 9". An i not divisible by 9 stores a null title.
    for (int i = 1; i <= 5000; ++i)
        d.Execute(QStringLiteral("INSERT INTO F_Zakaz (Inter, Titul, Prijmeni, Jmeno, RCislo, Ulice, Mesto, PSC) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {100000 + i, i % 9 == 0 ? QVariant("Ing.") : QVariant(), QString::fromUtf8(prijmeni[i % 7]) + QString::number(i),
                   "Alžběta", i % 2 ? "7055011234" : "7001011234", QStringLiteral("Lipová %1").arg(i), "Žďár nad Sázavou", "59101"});
    // Contract s takes the number of customer 100000 + s, so the contracts fall on the first 500
    // customers. Each fifth one carries "ALFA", the others a null string.
    for (int s = 1; s <= 500; ++s) {
        const int inter = VzorovyZajezd::Smlouva(d, 2024000 + s, 100000 + s, s % 5 ? QString() : QStringLiteral("ALFA"));
        // The factor 10 keeps the numbers apart: s = 7 gives 70 to 72, s = 8 starts at 80. The
        // amounts are 2500, 1500 and 500, on 1 to 3 March 2024.
        for (int p = 0; p < 3; ++p)
            VzorovyZajezd::Platba(d, s * 10 + p, inter, QStringLiteral("Růžičková Alžběta"), p - 1, 2500 - 1000 * p,
                                  QDate(2024, 3, 1).addDays(p));
    }
    t.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt reads the platform when QApplication is constructed, so this must come first. A platform
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The directory is removed with its contents when main returns, so each run starts from an
    // empty database.
    QTemporaryDir dir;
    qputenv("KELVORCK_DIR", dir.path().toUtf8());
    App::AppDir = dir.path();
    nastavDb(Database::openSqlite(dir.filePath(QStringLiteral("VexData.mdb"))));
    VytvorTabulky(db());
    VlozVychoziData(db());
    Naplnit(db());

    const int opakovani = 5;
    // Needs a QLabel named "lbl" in the form; its text becomes the second column of the printed
    // line.
    const auto stran = [](frmTisk &f) { return f.findChild<QLabel *>(QStringLiteral("lbl"))->text(); };
    zmer("labels of 5 000 customers to the preview", opakovani, [&] {
        // A new form for each run, so its construction and destruction count in the time.
        frmTisk f;
        f.Run(Dokument::StitkyZakazniku);
        return stran(f);
    });
    zmer("payments of 500 contracts to the preview", opakovani, [&] {
        frmTisk f;
        f.setInter(VzorovyZajezd::Zajezd);
        f.Run(Dokument::Platby);
        return stran(f);
    });
    odeberDb();   // the connection goes before the application
    return 0;
}
