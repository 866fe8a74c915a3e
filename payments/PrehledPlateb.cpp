/*
 * Wraps data steps and grid selections for the payment lists, so that a KelvorError ends in a
 * message box.
 */
#include "PrehledPlateb.h"
#include "core/data/Database.h"
#include "helpers/Prompt.h"
#include "mainwindow/Registr.h"

void Proved(const std::function<void()> &Krok)
{
    try {
        Krok();
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly);
    }
}

void VyberPodminkou(QString &cWhere, QString &Podminka, const std::function<QString(const QString &)> &Prikaz,
                    const QVariantList &Klice, const std::function<void()> &Obnov)
{
    // The list's own statement is counted as a subquery; Podminka is set before Obnov, so the
    // refill can read it.
    Registr::PouzijVyber(
        cWhere, [&](const QString &w) { return db().Scalar("select count(*) from (" + Prikaz(w) + ") v", Klice).toInt() != 0; },
        [&](const QString &w) {
            Podminka = w;
            Obnov();
        });
}
