// Envelopes: the agency as the sender in the top-left corner and the recipient in a large
// font towards the lower right, one envelope a page: in the preview a page of the envelope's
// size, on the printer a landscape page.
#include "frmTisk.h"
#include "printing/data/Adresy.h"
#include "core/data/Database.h"
#include "core/Hlasky.h"
#include "helpers/Prompt.h"
#include <QPrinter>
#include <optional>

namespace {

// Prints the sender and one recipient on each page, taking the recipients from a query chosen by
// the kind of document. The position methods turn the envelope's size into coordinates: in the
// preview the page is the envelope itself, on the printer the envelope lies at the right edge of
// the page, halfway down its height. Sizes are in millimetres. The page must be shaped before the
// document is started, and each record read in full before the query moves on.
struct Druh
{
    int sirka;
    int vyska;
    int horni;   // the top of the recipient's block
};

// Indexed by TypObalky - 1, so types 1 to 3 only; the methods below check the range and use the
// entered size for other types.
const Druh Druhy[] = {{162, 115, 65}, {221, 110, 60}, {228, 160, 110}};

QString t(const QVariant &v) { return Sazba::TextHodnoty(v); }

} // namespace

int frmTisk::SirkaDleTypu() const
{
    return TypObalky >= 1 && TypObalky <= 3 ? Druhy[TypObalky - 1].sirka : Rozmer(SirkaObalky);
}

int frmTisk::VyskaDleTypu() const
{
    return TypObalky >= 1 && TypObalky <= 3 ? Druhy[TypObalky - 1].vyska : Rozmer(VyskaObalky);
}

int frmTisk::XOdesilatel() const
{
    // On a page 297 wide an envelope 162 wide starts at 135, so the sender's lines start at 135 +
    // 5 + 7 = 147.
    return NaTiskarnu ? qRound(Plocha().width() - SirkaDleTypu() + 5 + 7) : 5;
}

int frmTisk::YOdesilatel() const
{
    // Dividing by 2.0 keeps the half of an odd height: on a page 210 high a height of 115 gives
    // 105 - 57.5 + 5 = 52.5, rounded to 53.
    return NaTiskarnu ? qRound(Plocha().height() / 2 - VyskaDleTypu() / 2.0 + 5) : 5;
}

int frmTisk::XAdresat(int w) const
{
    // The block of width w ends at the envelope's right edge: 162 - 60 puts its lines at 102.
    const int levy = SirkaDleTypu() - w;
    return NaTiskarnu ? qRound(Plocha().width() - SirkaDleTypu() + levy + 7) : levy;
}

int frmTisk::YAdresat() const
{
    // An envelope of an entered size has its recipient start 50 above its bottom edge.
    const int horni = TypObalky >= 1 && TypObalky <= 3 ? Druhy[TypObalky - 1].horni : VyskaDleTypu() - 50;
    return NaTiskarnu ? qRound(Plocha().height() / 2 - VyskaDleTypu() / 2.0 + horni) : horni;
}

void frmTisk::TiskniObalky(CilTisku &pCil)
{
    const QString titulek = QStringLiteral("Tisk adres na obálku");
    Adresati vyber = Adresati::Faktura;
    switch (m_dokument) {
    case Dokument::ObalkyCestujicich: vyber = Adresati::Cestujici; break;
    case Dokument::ObalkyDrzitelu: vyber = Adresati::Drzitele; break;
    case Dokument::ObalkyPodleRC: vyber = Adresati::PodleRC; break;
    case Dokument::ObalkyZakazniku: vyber = Adresati::Zakaznici; break;
    case Dokument::ObalkyFirem: vyber = Adresati::Firmy; break;
    default: break;
    }
    // The preview's page is in units of 1440 to the inch: 162 mm becomes 9184.
    if (pCil.jeNahled())
        m_velikost = QSize(qRound(SirkaDleTypu() * 1440 / 25.4), qRound(VyskaDleTypu() * 1440 / 25.4));
    else
        m_printer->setPageOrientation(QPageLayout::Landscape);
    CilTisku *c = &ZacniDokument(pCil, false);
    try {
        Database &d = db();
        QStringList odesilatel;
        {
            QSqlQuery q = d.OpenRecordset(QStringLiteral("SELECT Nazev, Ulice, Psc, Mesto FROM F_Majitel"));
            if (q.next())
                odesilatel = {t(q.value(0)), t(q.value(1)), t(q.value(2)) + QStringLiteral("   ") + t(q.value(3))};
        }
        QSqlQuery q = VyberAdresatu(d, vyber, m_inter, m_where);
        // Moves to the first recipient, so the loop below starts with a record ready and moves on
        // only at its end.
        if (!q.next()) {
            KonecDokumentu();
            Prompt::MsgBox(QStringLiteral("Nebyla vybrána žádná data."), Prompt::OkOnly, Prompt::Information, titulek);
            return;
        }
        // Tested after the recipients, so an empty selection gets its message even when there is
        // no sender.
        if (odesilatel.isEmpty())
            throw KelvorError(Chyba::ZadnyRadek, QStringLiteral("F_Majitel"), QStringLiteral("Žádný aktuální záznam."));
        const bool firmy = vyber == Adresati::Faktura || vyber == Adresati::Firmy;
        c->setFontName(QStringLiteral("Arial CE"));
        c->setFontBold(false);
        c->setFontItalic(false);
        for (bool dalsi = true; dalsi;) {
            const auto pole = [&q](const char *jmeno) { return q.value(QLatin1String(jmeno)); };
            c->setFontSize(8);
            c->CurrentY = YOdesilatel();
            for (const QString &radek : odesilatel) {
                c->CurrentX = XOdesilatel();
                c->Print(radek);
            }

            // Set before the lines are measured, as their widths depend on it.
            c->setFontSize(14);
            QStringList radky;
            if (firmy) {
                const QString jmeno = pole("Jmeno").toString().trimmed();
                // Both cases give two lines, so the street stays at the same height; without a
                // contact the blank line comes first and the company stands right above the
                // street.
                radky = jmeno.isEmpty() ? QStringList{QString(), t(pole("Nazev"))} : QStringList{t(pole("Nazev")), jmeno};
            } else {
                radky = {Osloveni(pole("RCislo")), JmenoOsoby(pole("Titul"), pole("Jmeno"), pole("Prijmeni"))};
            }
            radky << t(pole("Ulice")) << t(pole("Mesto"));
            double nejsirsi = 50;
            for (const QString &radek : radky)
                nejsirsi = qMax(nejsirsi, c->TextWidth(radek));
            // At least 60 wide: a widest line of 48 counts as 50, one of 62.4 gives 72.
            const int w = qRound(nejsirsi + 10);
            // Added after the measuring, so the postal code has no part in the width.
            radky << t(pole("PSC"));
            c->CurrentY = YAdresat();
            for (const QString &radek : radky) {
                c->CurrentX = XAdresat(w);
                c->Print(radek);
            }

            // Asked before a new page is opened, so that no blank page follows the last envelope.
            dalsi = q.next();
            if (dalsi)
                c = &DalsiStrana();
        }
        KonecDokumentu();
    } catch (const std::exception &e) {
        ChybaDokumentu(e, QStringLiteral("Chyba při tisku obálky."));
    }
}
