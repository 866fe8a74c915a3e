/*
 * Lists the payment documents of one book, with commands to print a document, print the list and
 * cancel a document. What sets one book apart (its kind, names, texts and field prefix) comes in
 * the Definice given to the constructor. Form_Load defines the columns and then fills the rows;
 * refreshes, selections and cancellations come back to NaplnPrehled, which reads by the statement
 * from Prikaz under the condition in m_podminka. The order of Sloupce must agree with the select
 * list in Prikaz, because cells are matched to fields by number.
 */
#include "KnihaDokladu.h"
#include "core/data/HodnotyDb.h"
#include "core/data/CteniPoli.h"
#include "core/data/Castky.h"
#include "core/data/ZapisovacRadku.h"
#include "core/data/Database.h"
#include "gridcontrol/KelvorEdit.h"
#include "mainwindow/Oznameni.h"
#include "PrehledPlateb.h"
#include "helpers/Prompt.h"
#include "helpers/SqlText.h"
#include "mainwindow/Nabidka.h"
#include "mainwindow/Registr.h"
#include "mainwindow/Relace.h"
#include "core/data/Session.h"
#include "gridcontrol/Sloupce.h"
#include "TiskDokladu.h"
#include "gridcontrol/Tlacitko.h"
#include <QFrame>
#include <QLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlQuery>

namespace {

// Columns as SloupecMrizky without the table: the data field is the book's table and this column.
struct SloupecKnihy
{
    const char *Caption;
    int Width;
    QLatin1StringView Align;
    const char *Pole;
    QLatin1StringView DataType;
    int MaxLen;
    BunkaSeznamu::Druh Bunka;   // how the list writes it
};

const SloupecKnihy Sloupce[] = {
    {"Inter", 0, Zarovnani::Skryty, "Inter", TypSloupce::Cislo, 0, BunkaSeznamu::Text},
    {"Stav", 500, Zarovnani::Nastred, "Storno", TypSloupce::Logicky, 1, BunkaSeznamu::Storno},
    {"Rok", 500, Zarovnani::Vlevo, "Rok", TypSloupce::Cislo, 4, BunkaSeznamu::Text},
    {"Doklad", 800, Zarovnani::Vlevo, "doklad", TypSloupce::Cislo, 5, BunkaSeznamu::Text},
    {"Datum", 1100, Zarovnani::Vlevo, "datum", TypSloupce::Datum, 10, BunkaSeznamu::Datum},
    {"Kč", 800, Zarovnani::Vpravo, "kc", TypSloupce::Cislo, 6, BunkaSeznamu::CastkaText},
    {"Dph", 800, Zarovnani::Vpravo, "kcdan", TypSloupce::Cislo, 6, BunkaSeznamu::CastkaText},
    {"Zájezd", 5000, Zarovnani::Vlevo, "zajezd", TypSloupce::Text, 80, BunkaSeznamu::Text},
    {"Termín", 3000, Zarovnani::Vlevo, "termin", TypSloupce::Text, 50, BunkaSeznamu::Text},
    {"IČO", 1500, Zarovnani::Vlevo, "ico", TypSloupce::Text, 14, BunkaSeznamu::Text},
    {"DIČ", 1500, Zarovnani::Vlevo, "DIC", TypSloupce::Text, 15, BunkaSeznamu::Text},
    {"Nazev", 3000, Zarovnani::Vlevo, "nazev", TypSloupce::Text, 60, BunkaSeznamu::Text},
    {"Jmeno", 3000, Zarovnani::Vlevo, "jmeno", TypSloupce::Text, 60, BunkaSeznamu::Text},
    {"Ulice", 2000, Zarovnani::Vlevo, "ulice", TypSloupce::Text, 35, BunkaSeznamu::Text},
    {"Město", 2000, Zarovnani::Vlevo, "mesto", TypSloupce::Text, 35, BunkaSeznamu::Text},
    {"PSČ", 700, Zarovnani::Vlevo, "psc", TypSloupce::Text, 5, BunkaSeznamu::Text},
    {"Poznámka", 2000, Zarovnani::Vlevo, "pozn", TypSloupce::Text, 50, BunkaSeznamu::Text},
};
// Guards only the number of columns. Their order must also follow the column names, such as Inter,
// Dph and Kc, by which the methods below address the cells.
static_assert(std::size(Sloupce) == KnihaDokladu::PocetSloupcu);

// A window of the design size or larger, in twips: the grid and the buttons keep the positions of
// the minimum size below it.
constexpr int MinSirka = 11970, MinVyska = 8340;

} // namespace

KnihaDokladu::KnihaDokladu(const Definice &Kniha, QWidget *parent)
    : OknoFormulare<QWidget>(parent), m_kniha(Kniha)
{
    setObjectName(Kniha.Formular);
    setWindowTitle(Kniha.Titulek);
    // Joins the book's prefix and the column name: "X" and "kc" would give "X.kc". The results are
    // kept in a member because NastavSloupce passes on bare pointers into them, which stay valid
    // only while these arrays live unchanged.
    for (int c = 0; c < PocetSloupcu; ++c)
        m_pole[c] = QByteArray(Kniha.Pole) + "." + Sloupce[c].Pole;
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0, 192, 192));
    setPalette(p);
    // A child widget does not paint its own window colour unless told to; without this the palette
    // set above would not show behind the buttons.
    setAutoFillBackground(true);

    PEdit = new KelvorEdit(this);
    PEdit->setObjectName("PEdit");
    PEdit->setEnableSelect(true);
    PEdit->setEnableSort(true);
    fraLBtn = RamTlacitek("fraLBtn");
    fraRBtn = RamTlacitek("fraRBtn");
    auto tlacitko = [](QFrame *f, const char *jmeno, const QString &text, const QString &tip) {
        QPushButton *b = Tlacitko(f->layout(), jmeno, text, tip);
        b->setFixedSize(tw(975), tw(585));
        return b;
    };
    fraLBtn->layout()->setSpacing(tw(15));
    cmdTisk = tlacitko(fraLBtn, "cmdTisk", Kniha.TiskPD, "Tisk dokladu");
    cmdTiskP = tlacitko(fraLBtn, "cmdTiskP", "&Tisk", "Tisk přehledu dokladů");
    // The cancel stands apart from the prints.
    fraLBtn->layout()->addItem(new QSpacerItem(tw(540), 0, QSizePolicy::Fixed));
    cmdCancel = tlacitko(fraLBtn, "cmdCancel", "&Storno", "Stornování dokladu");
    cmdEnd = tlacitko(fraRBtn, "cmdEnd", "&Konec", "Ukončení přehledu");
    // The two frames are in no layout of the form, and resizeEvent only moves them, so they must
    // get their size here, once their buttons are in.
    fraLBtn->adjustSize();
    fraRBtn->adjustSize();
    resize(tw(11850), tw(7935));

    connect(cmdTisk, &QPushButton::clicked, this, &KnihaDokladu::cmdTisk_Click);
    connect(cmdTiskP, &QPushButton::clicked, this, &KnihaDokladu::cmdTiskP_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &KnihaDokladu::cmdCancel_Click);
    connect(cmdEnd, &QPushButton::clicked, this, &QWidget::close);
    connect(PEdit, &KelvorEdit::Vybrano, this, &KnihaDokladu::PEdit_Vybrano);
    connect(PEdit, &KelvorEdit::Refresh, this, &KnihaDokladu::ObnovPrehled);
}

void KnihaDokladu::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The form's outer size in twips, from its client area of 11850 x 7935 at the minimum.
    const int w = std::max(width() * 15 + 120, MinSirka);
    // Counts 15 twips to a pixel and adds the frame. A client area of 790 x 529 pixels gives 11850
    // + 120 = 11970 and 7935 + 405 = 8340, exactly the minimum. For anything smaller std::max
    // holds the positions, and the overhanging part is cut off.
    const int h = std::max(height() * 15 + 405, MinVyska);
    // Top of the button row: at the minimum height 8340 - 1080 = 7260 twips. The grid ends 195
    // above it, at 7065.
    const int horni = h - 1080;
    PEdit->setGeometry(0, 0, tw(w - 120), tw(horni - 195));
    fraLBtn->move(tw(90), tw(horni));
    fraRBtn->move(tw(w - 1150), tw(horni));
}

QString KnihaDokladu::Prikaz(const QString &Podminka, bool Razeni) const
{
    const QString tabulka = TabulkaDokladu(m_kniha.Druh);
    // The table is read under its own name with the year of each document added, so that a
    // condition on any column, "Rok" included, names it as the data fields do.
    QString s = "select Inter, Storno, Rok, Doklad, Datum, Kc, KcDan, Zajezd, Termin, ICO, DIC, Nazev, Jmeno, Ulice, "
                "Mesto, PSC, Pozn from (select Inter, Storno, "
                + db().rok("Datum") + " as Rok, Doklad, Datum, Kc, KcDan, Zajezd, Termin, ICO, DIC, Nazev, Jmeno, "
                "Ulice, Mesto, PSC, Pozn from " + tabulka + ") " + m_kniha.Pole + " where Doklad>0";
    // The brackets keep an "or" inside the condition from getting round Doklad>0, since "and"
    // binds more tightly.
    if (!Podminka.isEmpty())
        s += " and (" + Podminka + ")";
    // Newest documents first; Inter decides between rows with the same year and number, so their
    // order is stable.
    if (Razeni)
        s += SeradPodle({"Rok desc", "Doklad desc", "Inter desc"});
    return s;
}

bool KnihaDokladu::Form_Load()
{
    // Applies only when the form sits in an MDI subwindow; with any other parent, or none, the
    // cast gives null and the size stays.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->showMaximized();
    PEdit->SetData(db().connection());
    PEdit->setUserName(App::Login);
    PEdit->setSortCol(true, 1);
    PEdit->setEdited(2);
    Nabidky::Mrizka(*PEdit, {{{}, "Tisk dokladu", [this] { cmdTisk_Click(); }},
                             {{}, "Storno dokladu", [this] { cmdCancel_Click(); }}});
    cmdTisk->setEnabled(LzeTisknoutDoklad());
    NastavSloupce();
    // Called directly, not through Proved as in ObnovPrehled, so a failure of the first load
    // leaves Form_Load as an exception and the form does not report success.
    NaplnPrehled();
    return true;
}

void KnihaDokladu::NastavSloupce()
{
    std::vector<SloupecMrizky> s;
    for (int c = 0; c < PocetSloupcu; ++c) {
        const SloupecKnihy &k = Sloupce[c];
        // Inter is fixed as well as hidden, because the commands read the document's key from it.
        s.push_back({k.Caption, k.Width, k.Align, m_pole[c].constData(), k.DataType, k.MaxLen,
                     c == Inter ? SloupecMrizky::Pevny : SloupecMrizky::Upravitelny});
    }
    // Without VAT registration the tax column is only given width 0. Leaving it out would shift
    // the indexes of the columns behind it and break their match with the query's fields.
    if (!App::PlatceDPH)
        s[Dph].Width = 0;
    DefinujSloupce(*PEdit, s, {.PevneSloupce = 1});
}

void KnihaDokladu::NaplnPrehled()
{
    std::vector<BunkaSeznamu> bunky;
    for (int c = 0; c < PocetSloupcu; ++c)
        bunky.push_back({Sloupce[c].Bunka, c});
    QSqlQuery q = db().OpenRecordset(Prikaz(m_podminka, true));
    NaplnMrizku(*PEdit, q, std::move(bunky));
}

void KnihaDokladu::ObnovPrehled()
{
    Proved([this] { NaplnPrehled(); });
}

void KnihaDokladu::PEdit_Vybrano(QString &cWhere)
{
    // The statement for a condition is built unsorted here, since the order does not change which
    // rows match; the list itself is then read sorted by NaplnPrehled.
    VyberPodminkou(cWhere, m_podminka, [this](const QString &w) { return Prikaz(w, false); }, {},
                   [this] { NaplnPrehled(); });
}

void KnihaDokladu::cmdTisk_Click()
{
    // The header counts as a row, so fewer than 2 means an empty list, and there would be no key
    // to read below.
    if (PEdit->Rows() < 2) {
        Prompt::MsgBox("Žádný záznam", Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        return;
    }
    // The key and the amount come from the current row. The grid holds the amount as text, so it
    // is converted back before it is handed to the print.
    Proved([&] { TiskniDoklad(m_kniha.Druh, PEdit->TMatrix(PEdit->Row(), Inter).toInt(),
                              TextNaCastku(PEdit->TMatrix(PEdit->Row(), Kc))); });
}

void KnihaDokladu::cmdTiskP_Click()
{
    PEdit->Tisk();
}

void KnihaDokladu::cmdCancel_Click()
{
    const QString doklad = m_kniha.Doklad;
    // Two questions are prepared, one for removing the last document of the series and one for
    // cancelling any other; the book's own word for the document is put into both. The last
    // argument refills the list under the selection in force.
    StornoPlatby(this, *PEdit, m_kniha.Druh,
                 {"Doklad je poslední v řadě a může být zrušen. Zrušit " + doklad + " doklad č.",
                  "Stornovat " + doklad + " doklad č."},
                 [this] { NaplnPrehled(); });
}
