// Address labels: one address block per recipient on the label sheet of S_Stitky, row by
// row and left to right, a new page when the sheet is full.
#include "frmTisk.h"
#include "Sazba.h"
#include "printing/data/Adresy.h"
#include "printing/data/ArchStitku.h"
#include "core/data/Database.h"
#include "helpers/Prompt.h"

void frmTisk::TiskniStitky(CilTisku &pCil)
{
    const QString titulek = QStringLiteral("Tisk adres na štítky");
    // The labels' documents have the numbers of their recipients.
    const auto vyber = static_cast<Adresati>(m_dokument);
    CilTisku *c = &ZacniDokument(pCil, true);
    try {
        Database &d = db();
        // The sheet first: the selection is then read to its end without another statement.
        const std::optional<ArchStitku> arch = NactiArchStitku(d);
        QSqlQuery q = VyberAdresatu(d, vyber, m_inter, m_where);
        const auto zprava = [&](const QString &text, Prompt::Icon ikona) {
            KonecDokumentu();
            Prompt::MsgBox(text, Prompt::OkOnly, ikona, titulek);
        };
        if (!q.next()) {
            zprava(QStringLiteral("Nebyla vybrána žádná data."), Prompt::Information);
            return;
        }
        if (!arch) {
            zprava(QStringLiteral("Nebyla nalezena definice rozměrů štítků. Nadefinujte ve funkci 'Systém-Štítky'"),
                   Prompt::Exclamation);
            return;
        }
        const ArchStitku &a = *arch;
        c->setFontName(QStringLiteral("Arial CE"));
        const double pismo = 11;
        c->setFontSize(pismo);
        c->setFontBold(true);
        c->setFontItalic(false);
        const double krok = c->TextHeight();
        const int h = qRound(5 * krok);
        // A line keeps 2 mm from either edge of its label, so that it never reaches the next.
        const float sirka = float(a.Width - 4);
        const QSizeF plocha = Plocha();
        const bool firmy = vyber == Adresati::Firmy;
        double x = 0;
        double y = 0;
        for (bool dalsi = true; dalsi;) {
            const double levy = a.SL + x + a.SpaceL;
            const double horni = a.SH + y + a.SpaceT;
            if (a.Cary) {
                c->DrawWidth = 1;
                c->DrawStyle = 0;
                c->Line(levy, horni, levy + a.Width, horni + a.Height, CilTisku::Obdelnik);
            }
            c->CurrentY = horni + (a.Height - h) / 2.0;
            // A line too long for the label is set smaller, down to 7 points, and what is still
            // too long is cut; the lines keep their places.
            const auto radek = [&](const QString &text) {
                const double y = c->CurrentY;
                const QString vejde = Sazba::Vejdi(*c, text, pismo, sirka, 7);
                c->CurrentX = levy + 2;
                c->Print(vejde);
                c->setFontSize(pismo);
                c->CurrentY = y + krok;
            };
            const auto pole = [&q](const char *jmeno) { return q.value(QLatin1String(jmeno)); };
            if (firmy) {
                radek(TextHodnoty(pole("Jmeno")));
                radek(pole("Nazev").toString().trimmed());
            } else {
                radek(Osloveni(pole("RCislo")));
                radek(JmenoOsoby(pole("Titul"), pole("Jmeno"), pole("Prijmeni")));
            }
            // A missing street or town moves the lines below it up; the postal code ends the block.
            int vynechano = 0;
            for (const char *jmeno : {"Ulice", "Mesto"}) {
                const QString text = pole(jmeno).toString().trimmed();
                if (text.isEmpty())
                    ++vynechano;
                else
                    radek(text);
            }
            radek(pole("PSC").toString().trimmed());
            for (int i = 0; i < vynechano; ++i)
                radek(QString());

            dalsi = q.next();
            x += a.SpaceH + a.Width;
            if (x <= plocha.width() - 35)
                continue;
            x = 0;
            y += a.SpaceV + a.Height;
            if (y > plocha.height() - h) {
                y = 0;
                if (dalsi)
                    c = &DalsiStrana();
            }
        }
        KonecDokumentu();
    } catch (const std::exception &e) {
        ChybaDokumentu(e, QStringLiteral("Chyba při tisku štítků."));
    }
}
