/*
 * Reserves a uniquely named file in the temporary folder, lets the caller's function fill it and
 * opens the result. A file that cannot be created and a std::exception from the writer both end up
 * as text in v.Chyba, so one place after the export reports them.
 */
#include "Sesit.h"
#include "helpers/Prompt.h"
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QUrl>

namespace VexEdit {

namespace {

// A new, unique workbook name in the temporary folder, after the title where it can be.
QString NovySoubor(const QString &na)
{
    QString jmeno = na;
    // "Přehled 1/2" becomes "Přehled 1_2"; letters with diacritics stay.
    jmeno.replace(QRegularExpression(QStringLiteral("[^\\w -]"), QRegularExpression::UseUnicodePropertiesOption), QStringLiteral("_"));
    jmeno = jmeno.simplified().left(60);
    if (jmeno.isEmpty())
        jmeno = QStringLiteral("Export");
    QTemporaryFile f(QDir::temp().filePath(jmeno + QStringLiteral("_XXXXXX.xlsx")));
    // The file has to outlive f, and its existence keeps the name taken.
    f.setAutoRemove(false);
    return f.open() ? f.fileName() : QString();
}

} // namespace

QString OtevriNovySesit(const QString &Nazev, const std::function<VysledekExportu(const QString &Soubor)> &Zapis)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString soubor = NovySoubor(Nazev);
    VysledekExportu v;
    if (soubor.isEmpty()) {
        v.Chyba = QStringLiteral("V dočasné složce nelze vytvořit soubor.");
    } else {
        try {
            v = Zapis(soubor);
        } catch (const std::exception &e) {
            v.Chyba = QString::fromUtf8(e.what());
        }
    }
    // The catch above lets this line run after a failed export too, before a message box appears.
    QApplication::restoreOverrideCursor();
    // Tested before Chyba, so a stopped export shows no message.
    if (v.Preruseno)
        return QString();
    if (!v.Chyba.isEmpty()) {
        Prompt::Beep();
        Prompt::MsgBox(v.Chyba + QStringLiteral("\nPři exportu dat došlo k chybě."), Prompt::OkOnly, Prompt::Critical, Nazev);
        return QString();
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(soubor)))
        Prompt::MsgBox(QStringLiteral("Sešit se nepodařilo otevřít v tabulkovém programu.\nJe uložen v souboru %1")
                           .arg(QDir::toNativeSeparators(soubor)),
                       Prompt::OkOnly, Prompt::Information, Nazev);
    return soubor;
}

} // namespace VexEdit
