#include "StornoPlatby.h"
#include "contracts/DataSmlouvy.h"
#include "core/Database.h"
#include "core/Hlasky.h"
#include "gridcontrol/KelvorEdit.h"
#include "mainwindow/Prava.h"
#include "helpers/Prompt.h"
#include "mainwindow/SaveBox.h"
#include <QSqlQuery>
#include <QWidget>

std::optional<DokladPlatby> NactiDoklad(Database &d, DruhDokladu Druh, int Inter)
{
    QSqlQuery q = d.OpenRecordset(QString("select Inter, InterS, Doklad, Datum, Kc, Storno from ")
                                      + TabulkaDokladu(Druh) + " where Inter=?",
                                  {Inter});
    if (!q.next())
        return std::nullopt;
    DokladPlatby p;
    p.Inter = q.value(0).toInt();
    p.InterS = q.value(1).toInt();
    p.Doklad = q.value(2).toInt();
    p.Datum = DatumZDb(q.value(3));
    p.Kc = Currency::fromVariant(q.value(4));
    p.Storno = q.value(5).toInt() != 0;
    return p;
}

bool JePosledniVRoce(Database &d, DruhDokladu Druh, const DokladPlatby &p)
{
    return d.Scalar(QString("select count(*) from ") + TabulkaDokladu(Druh)
                        + " where Doklad>? and Datum>=? and Datum<?",
                    QVariantList{p.Doklad} + MezeRoku(p.Datum.year()))
               .toInt()
           == 0;
}

void ZrusPlatbu(Database &d, DruhDokladu Druh, const DokladPlatby &p, bool Smazat)
{
    const QString tabulka = TabulkaDokladu(Druh);
    Transakce t(d);
    // A deletion frees a number: no other station may number in this table meanwhile.
    ZamkniCislovani(d, Druh);
    const std::optional<DokladPlatby> ted = NactiDoklad(d, Druh, p.Inter);
    if (!ted || *ted != p || (Smazat && p.Doklad > 0 && !JePosledniVRoce(d, Druh, p)))
        throw KelvorError(Chyba::Neplatne, "Storno",
                          "Doklad byl mezitím změněn na jiné stanici. Nic nebylo změněno, obnovte přehled.");
    if (Smazat)
        d.Execute("delete from " + tabulka + " where Inter=?", {p.Inter});
    else
        d.Execute("update " + tabulka + " set InterS=0, InterZ=0, Storno=1 where Inter=?", {p.Inter});
    if (p.InterS != 0) {
        ZamkniSmlouvu(d, p.InterS);
        d.Execute("update K_Smlouva set Platba=? where Inter=?", {SoucetPlateb(d, p.InterS).toSqlText(), p.InterS});
        PrepoctiDoplatek(d, p.InterS);
    }
    t.commit();
}

void StornoPlatby(QWidget *Form, const KelvorEdit &PEdit, DruhDokladu Druh, const TextyStorna &Texty,
                  const std::function<void()> &Obnov)
{
    const QString titulek = Form->windowTitle();
    if (PEdit.Rows() < 2) {
        Prompt::MsgBox("Žádný záznam", Prompt::OkOnly, Prompt::Exclamation, titulek);
        return;
    }
    if (!Prava::Pristup("mnuAktPD"))
        return;
    auto otazka = [&](const QString &Text, int Tlacitka) {
        return Prompt::MsgBox(Text, Tlacitka, Prompt::Exclamation, titulek, 1);
    };
    QString oznameni;
    try {
        const std::optional<DokladPlatby> p = NactiDoklad(db(), Druh, PEdit.TMatrix(PEdit.Row(), 0).toInt());
        if (!p)
            return;
        bool smazat = false;
        if (p->Doklad < 1) {
            if (otazka("Zrušit platbu na částku " + p->Kc.toDisplay() + " ?", Prompt::YesNo) != Prompt::Yes)
                return;
            smazat = true;
            oznameni = "Platba byla zrušena.";
        } else {
            const QString cislo = QString::number(p->Doklad) + " ?";
            const int odpoved = JePosledniVRoce(db(), Druh, *p) ? otazka(Texty.Smazani + cislo, Prompt::YesNoCancel)
                                                                 : int(Prompt::No);
            if (odpoved == Prompt::Yes) {
                smazat = true;
                oznameni = "Doklad byl zrušen.";
            } else if (odpoved == Prompt::No) {
                if (otazka(Texty.Storno + cislo, Prompt::YesNo) != Prompt::Yes)
                    return;
                oznameni = "Doklad byl stornován.";
            } else {
                return;
            }
        }
        ZrusPlatbu(db(), Druh, *p, smazat);
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Exclamation, titulek);
        return;
    }
    SaveBox::Zobraz(oznameni);
    try {
        Obnov();
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly);
    }
}
