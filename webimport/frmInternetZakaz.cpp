/*
 * Pairs one web person with a customer in a single table: the person on top, below it a row of
 * ticks for the fields to overwrite, then a row for a new customer and the customers found.
 * Form_Load searches and fills the table from the top down, double clicks change the ticks, and OK
 * turns them into a Rozhodnuti for the caller's store. The ticks have no other record than the
 * cell icons, which painting, picking and saving share. Leaving without OK does not touch the
 * store.
 */
#include "frmInternetZakaz.h"
#include "core/data/Database.h"
#include "gridcontrol/Tlacitko.h"
#include "helpers/KelvorError.h"
#include "helpers/Prompt.h"
#include "mainwindow/Oznameni.h"
#include "mainwindow/ProstaMrizka.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>

using namespace Internet;
using namespace Internet::Zakaz;

namespace {

struct SloupecZakaz
{
    const char *Titulek;
    int Sirka;   // twips; 0: hidden
};
// The position in this table is the column number, so the order must be that of Zakaz::Sloupec;
// the assertion below compares the count alone.
const SloupecZakaz Sloupce[] = {
    {"Id", 0},          {"IdO", 0},         {"Označ", 900},          {"Jméno", 2300},     {"Příjmení", 1500},
    {"Rodné číslo", 1500}, {"Dat.narození", 1250}, {"Tel.domů", 2000}, {"Tel.zam.", 2000}, {"Mobil", 2000},
    {"E-mail", 2000},   {"Město", 2000},    {"Ulice a č.domu", 2000}, {"PSČ", 1000},       {"Č.pasu", 2000},
    {"Č.OP->Pozn.", 2000}, {"Místo narození", 2000},
};
static_assert(std::size(Sloupce) == Zakaz::PocetSloupcu);

const QColor Pozadi(0, 192, 192);

// The tick that marks a cell.
QIcon fajfka()
{
    // Drawn on a transparent ground, so the cell's own background or selection colour shows around
    // the tick.
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0, 128, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    return QIcon(p);
}

// The tick stands in the middle of its cell.
class NaStred : public JednoradkovaBunka
{
public:
    using JednoradkovaBunka::JednoradkovaBunka;

    void paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        QStyleOptionViewItem opt(o);
        initStyleOption(&opt, i);
        // Cells with text or without an icon take the standard path. It gets the original option
        // o, as it initialises a copy of its own.
        if (opt.icon.isNull() || !opt.text.isEmpty()) {
            QStyledItemDelegate::paint(p, o, i);
            return;
        }
        const QIcon ikona = opt.icon;
        // With the icon and its feature flag removed, the style draws just the background,
        // selection and focus and keeps no room for an icon at the left. The tick is then painted
        // over that in the centre.
        opt.icon = QIcon();
        opt.features &= ~QStyleOptionViewItem::HasDecoration;
        const QWidget *w = opt.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
        ikona.paint(p, opt.rect, Qt::AlignCenter);
    }
};

// Makes a grey band with a bold caption and hands its label back through Popis. The band belongs
// to Rodic and has no position yet; UmistiObrys lays it over its rows.
QFrame *pas(QWidget *Rodic, const char *Jmeno, QLabel *&Popis, const char *LblJmeno, const QString &Text)
{
    auto *f = new QFrame(Rodic);
    f->setObjectName(Jmeno);
    f->setStyleSheet("background: rgb(128, 128, 128); color: white;");
    Popis = new QLabel(Text, f);
    Popis->setObjectName(LblJmeno);
    QFont b = Popis->font();
    b.setBold(true);
    Popis->setFont(b);
    auto *l = new QHBoxLayout(f);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(Popis, 0, Qt::AlignCenter);
    return f;
}

} // namespace

frmInternetZakaz::frmInternetZakaz(QWidget *parent)
    : Dialog(parent)
{
    setObjectName("frmInternetZakaz");
    setWindowTitle("Import údajů zákazníka");
    setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Pozadi);
    setPalette(p);

    flg = new QTableWidget(this);
    flg->setObjectName("flg");
    flg->setColumnCount(Zakaz::PocetSloupcu);
    // Cells are never edited as text; ticks change through flg_DblClick alone.
    flg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flg->setSelectionMode(QAbstractItemView::SingleSelection);
    flg->setSelectionBehavior(QAbstractItemView::SelectItems);
    flg->verticalHeader()->hide();
    // All rows keep one height, because UmistiObrys derives the bands and the outline from the
    // height of the web person's row.
    flg->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    flg->verticalHeader()->setDefaultSectionSize(tw(300));
    flg->setItemDelegate(new NaStred(flg));
    QFont tucne = flg->font();
    tucne.setBold(true);
    flg->setFont(tucne);

    // The bands lie over the grid's rows between, as wide as the grid shows.
    fra1 = pas(flg->viewport(), "fra1", lbl1, "lbl1", "Označte údaje které se mají přepsat daty z internetu");
    fra2 = pas(flg->viewport(), "fra2", lbl2, "lbl2", "Označte zákazníka do kterého se mají data uložit");

    // The outline from the web person down to the picked row, with its "V".
    sha = new QFrame(this);
    sha->setObjectName("sha");
    sha->setFrameShape(QFrame::Box);
    sha->setLineWidth(2);
    // The outline lies over the table, so it lets the mouse through to the cells beneath, which
    // need the double clicks.
    sha->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblV = new QLabel("V", this);
    lblV->setObjectName("lblV");
    lblV->setFont(tucne);
    lblV->setAutoFillBackground(true);
    lblV->setAlignment(Qt::AlignCenter);
    lblV->setFixedSize(tw(135), tw(195));

    fraBtn = RamTlacitek("fraBtn");
    cmdOK = Tlacitko(fraBtn->layout(), "cmdOK", "OK", "Uložení změn a ukončení formuláře");
    cmdKonec = Tlacitko(fraBtn->layout(), "cmdKonec", "&Konec");

    setMinimumSize(tw(5500), tw(8000));
    resize(tw(12000), tw(8070));

    connect(flg, &QTableWidget::cellDoubleClicked, this, &frmInternetZakaz::flg_DblClick);
    connect(flg, &QTableWidget::currentCellChanged, this,
            [this](int Radek, int, int Predchozi, int) { flg_RowColChange(Radek, Predchozi); });
    // The outline belongs to the dialog and not to the scrolled viewport, so it has to be placed
    // again after each scroll in either direction.
    connect(flg->verticalScrollBar(), &QScrollBar::valueChanged, this, &frmInternetZakaz::UmistiObrys);
    connect(flg->horizontalScrollBar(), &QScrollBar::valueChanged, this, &frmInternetZakaz::UmistiObrys);
    connect(cmdOK, &QPushButton::clicked, this, &frmInternetZakaz::cmdOK_Click);
    connect(cmdKonec, &QPushButton::clicked, this, &QDialog::reject);
}

void frmInternetZakaz::Run(const QString &TabulkaOsob, int Id, Prirazeni &P)
{
    // Stored before exec() because Form_Load reads them. P is held by address and must outlive the
    // call; the caller learns the outcome by asking P, as nothing is returned.
    m_tabulka = TabulkaOsob;
    m_id = Id;
    m_prirazeni = &P;
    exec();
}

void frmInternetZakaz::NastavMrizku()
{
    // Columns of width 0 are hidden, but their cells exist: the customer key is read from the
    // hidden Id column.
    for (int c = 0; c < Zakaz::PocetSloupcu; ++c) {
        flg->setHorizontalHeaderItem(c, new QTableWidgetItem(Sloupce[c].Titulek));
        flg->setColumnWidth(c, tw(Sloupce[c].Sirka));
        flg->setColumnHidden(c, Sloupce[c].Sirka == 0);
    }
}

void frmInternetZakaz::PridejRadek(const QStringList &Texty)
{
    // The row number decides whether the new row belongs to a band, so rows must be appended from
    // the top down.
    const int r = flg->rowCount();
    flg->insertRow(r);
    for (int c = 0; c < Zakaz::PocetSloupcu; ++c) {
        // value() gives an empty text beyond the end of the list, so an empty list makes a row of
        // blank cells. The items are needed all the same, since Zaskrtni uses them without a
        // check.
        auto *i = new QTableWidgetItem(Texty.value(c));
        if ((r > RadekOsoby && r < RadekPrepisu) || (r > RadekPrepisu && r < RadekNoveho))
            i->setFlags(Qt::NoItemFlags);
        flg->setItem(r, c, i);
    }
}

bool frmInternetZakaz::Form_Load()
{
    std::optional<OsobaKPrirazeni> o;
    try {
        o = NajdiKandidaty(db(), m_tabulka, m_id);
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, windowTitle());
        return false;
    }
    // The person may have left the snapshot since the list was shown; the dialog then explains
    // this and reports that it has nothing to show.
    if (!o) {
        Prompt::MsgBox("Osoba " + QString::number(m_id) + " již není mezi objednávkami.", Prompt::OkOnly,
                       Prompt::Exclamation, windowTitle());
        return false;
    }
    NastavMrizku();
    PridejRadek(o->Radek);
    Zaskrtni(RadekOsoby, Oznac, true);
    // Adds the blank rows up to the new customer's: both bands and, between them, the row that
    // receives the field ticks.
    for (int r = RadekOsoby + 1; r < RadekNoveho; ++r)
        PridejRadek({});
    QStringList novy(Zakaz::PocetSloupcu);
    // This key is what OK stores when the row is picked, so a new customer needs no special case
    // there.
    novy[Zakaz::Id] = NovyZakaznik;
    novy[IdO] = "0";
    novy[Jmeno] = "Založit nového zákazníka";
    PridejRadek(novy);
    // Joins the two rows of each band into one cell across all columns, so no grid lines run
    // beneath the captions.
    flg->setSpan(RadekOsoby + 1, 0, 2, Zakaz::PocetSloupcu);
    flg->setSpan(RadekPrepisu + 1, 0, 2, Zakaz::PocetSloupcu);

    // Without an earlier decision the fields that the web filled are ticked, and the first
    // customer a picking search found is picked.
    const Rozhodnuti *drive = m_prirazeni->Najdi(m_id);
    // An earlier decision restores its ticks exactly. Otherwise a field counts as filled when
    // something besides spaces is in it: "Praha" is ticked, " " is not.
    for (int c = Jmeno; c < Zakaz::PocetSloupcu; ++c)
        Zaskrtni(RadekPrepisu, c, drive ? drive->Prepsat[c] : !o->Radek[c].trimmed().isEmpty());
    // The new customer's row also stands for "nothing picked yet", so the first preselected
    // candidate wins: if the second and third are both preselected, the second is taken.
    int vybrany = RadekNoveho;
    for (const Kandidat &k : o->Kandidati) {
        PridejRadek(k.Radek);
        if (k.Predvybrat && vybrany == RadekNoveho)
            vybrany = flg->rowCount() - 1;
    }
    // An earlier choice overrides the search. If its customer is not among the candidates this
    // time, the pick made above stands.
    if (drive)
        for (int r = RadekNoveho; r < flg->rowCount(); ++r)
            if (flg->item(r, Zakaz::Id)->text() == drive->Zakaznik)
                vybrany = r;
    // Runs after all rows are in, since it rewrites the tick of each customer row and places the
    // outline by the picked one.
    Vyber(vybrany);
    flg->setCurrentCell(RadekOsoby, Oznac);
    return true;
}

bool frmInternetZakaz::Oznaceno(int Radek, int Sloupec) const
{
    const QTableWidgetItem *i = flg->item(Radek, Sloupec);
    // A tick is simply an icon that is not null; a cell without an item counts as unticked.
    return i && !i->icon().isNull();
}

void frmInternetZakaz::Zaskrtni(int Radek, int Sloupec, bool Ano)
{
    flg->item(Radek, Sloupec)->setIcon(Ano ? fajfka() : QIcon());
}

int frmInternetZakaz::Vybrany() const
{
    for (int r = RadekNoveho; r < flg->rowCount(); ++r)
        if (Oznaceno(r, Oznac))
            return r;
    // Falls back on the new customer's row when nothing is ticked, as while the table is being
    // filled, so callers get a row that exists.
    return RadekNoveho;
}

void frmInternetZakaz::Vyber(int Radek)
{
    // Rewriting each customer row keeps at most one ticked, like a group of radio buttons.
    for (int r = RadekNoveho; r < flg->rowCount(); ++r)
        Zaskrtni(r, Oznac, r == Radek);
    UmistiObrys();
}

// The outline runs from the middle of the web person's row to the middle of the picked row.
void frmInternetZakaz::UmistiObrys()
{
    // Resizing and scrolling can call this before the table is filled, when the rows it measures
    // do not exist yet.
    if (flg->rowCount() <= RadekNoveho)
        return;
    const int vyska = flg->rowHeight(RadekOsoby);
    fra1->setGeometry(0, flg->rowViewportPosition(RadekOsoby + 1), flg->viewport()->width(), 2 * vyska);
    fra2->setGeometry(0, flg->rowViewportPosition(RadekPrepisu + 1), flg->viewport()->width(), 2 * vyska);
    // The bands use viewport coordinates, but the outline and its "V" are children of the dialog
    // and need the viewport's offset. With that offset at 30, rows 20 high, the person at 0 and
    // the picked row at 140, the outline runs from 40 to 180 and the "V" is centred at 110.
    const QPoint v = flg->viewport()->mapTo(this, QPoint(0, 0));
    const int pul = flg->rowHeight(RadekOsoby) / 2;
    const int horni = v.y() + flg->rowViewportPosition(RadekOsoby) + pul;
    const int dolni = v.y() + flg->rowViewportPosition(Vybrany()) + pul;
    // Follows the right edge of the tick column, which moves left when the table is scrolled; the
    // minimum width below keeps the outline visible then.
    const int prava = v.x() + flg->columnViewportPosition(Oznac) + flg->columnWidth(Oznac);
    sha->setGeometry(tw(90), horni, qMax(tw(1335), prava - tw(90)), qMax(dolni - horni, 2));
    lblV->move(tw(35), horni + (dolni - horni) / 2 - lblV->height() / 2);
    sha->raise();
    lblV->raise();
}

void frmInternetZakaz::flg_DblClick(int Radek, int Sloupec)
{
    // A double click on a customer picks it and never unpicks, while one on a field tick toggles
    // it. Elsewhere it does nothing.
    if (Radek >= RadekNoveho && Sloupec == Oznac)
        Vyber(Radek);
    else if (Radek == RadekPrepisu && Sloupec >= Jmeno)
        Zaskrtni(Radek, Sloupec, !Oznaceno(Radek, Sloupec));
}

// The arrow keys step over the bands between the web person, the ticks and the customers.
void frmInternetZakaz::flg_RowColChange(int Radek, int Predchozi)
{
    // The previous row gives the direction: going down from the web person leads to the ticks,
    // going up from the ticks back to the person. setCurrentCell calls this slot again, but the
    // target lies outside the bands, so cil stays -1 and it ends there.
    int cil = -1;
    if (Radek > RadekOsoby && Radek < RadekPrepisu)
        cil = Predchozi >= RadekPrepisu ? RadekOsoby : RadekPrepisu;
    else if (Radek > RadekPrepisu && Radek < RadekNoveho)
        cil = Predchozi >= RadekNoveho ? RadekPrepisu : RadekNoveho;
    if (cil >= 0)
        flg->setCurrentCell(cil, flg->currentColumn());
}

void frmInternetZakaz::cmdOK_Click()
{
    Rozhodnuti r;
    r.Osoba = m_id;
    r.Zakaznik = flg->item(Vybrany(), Zakaz::Id)->text();
    // The columns before Jmeno are no fields to overwrite and keep the false they were initialised
    // with.
    for (int c = Jmeno; c < Zakaz::PocetSloupcu; ++c)
        r.Prepsat[c] = Oznaceno(RadekPrepisu, c);
    m_prirazeni->Uloz(r);
    accept();
}

// Neither button answers Enter or Esc: the grid is worked with the mouse and the arrows.
void frmInternetZakaz::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Accepting the key here keeps it from QDialog, which would press the default button on
        // Enter and reject on Esc.
        e->accept();
        return;
    default:
        Dialog::keyPressEvent(e);
    }
}

void frmInternetZakaz::resizeEvent(QResizeEvent *e)
{
    Dialog::resizeEvent(e);
    const int okraj = tw(180);
    // The buttons are sized first, because the table gets the height they leave, less the margins
    // and the gap between the two.
    fraBtn->adjustSize();
    flg->setGeometry(okraj, okraj, width() - 2 * okraj, height() - 2 * okraj - fraBtn->height() - tw(90));
    fraBtn->move(width() - fraBtn->width() - okraj, flg->geometry().bottom() + tw(90));
    // The viewport has a new size now, so the bands need its width and the outline its position.
    UmistiObrys();
}
