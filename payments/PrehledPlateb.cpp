#include "PrehledPlateb.h"
#include "Database.h"
#include "Prompt.h"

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
    if (!cWhere.isEmpty()) {
        try {
            if (db().Scalar("select count(*) from (" + Prikaz(cWhere) + ") v", Klice).toInt() == 0) {
                cWhere.clear();
                return;
            }
        } catch (const KelvorError &e) {
            Prompt::MsgBox(e.Description, Prompt::OkOnly);
            cWhere.clear();
            return;
        }
    }
    Podminka = cWhere;
    Proved(Obnov);
}
