/*
 * Reads, writes and marks the cells of a QTableWidget whose cells may lack an item: reading then
 * gives an empty text, and writing creates the item. The mark of a committed cell is data of the
 * item itself under RoleUpravy, so the marking functions keep no list of their own. ProstaMrizka
 * makes such a grid.
 */
#include "ProstaMrizka.h"
#include "helpers/CteniBunek.h"
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QTableWidget>

QString TextBunky(const QTableWidget *t, int r, int c)
{
    const QTableWidgetItem *it = t->item(r, c);
    return it ? it->text() : QString();
}

// The role of a cell item that marks it committed.
static constexpr int RoleUpravy = Qt::UserRole + 7;

bool UpravenaBunka(const QTableWidget *t, int r, int c)
{
    const QTableWidgetItem *it = t->item(r, c);
    return it && it->data(RoleUpravy).toBool();
}

void OznacUpravu(QTableWidget *t, int r, int c)
{
    QTableWidgetItem *it = t->item(r, c);
    // A cell without an item has nowhere to keep the mark, so it gets an empty one.
    if (!it) {
        it = new QTableWidgetItem;
        t->setItem(r, c, it);
    }
    it->setData(RoleUpravy, true);
}

void ZrusUpravy(QTableWidget *t, int r)
{
    for (int c = 0; c < t->columnCount(); ++c)
        if (QTableWidgetItem *it = t->item(r, c))
            it->setData(RoleUpravy, QVariant());
}

QList<QList<int>> UpraveneBunky(const QTableWidget *t)
{
    QList<QList<int>> out;
    for (int r = 0; r < t->rowCount(); ++r) {
        // A row with no mark still gets its empty list, so that an index in the result is the row
        // number.
        out.append(QList<int>());
        for (int c = 0; c < t->columnCount(); ++c)
            if (UpravenaBunka(t, r, c))
                out.last() << c;
    }
    return out;
}

void NastavBunku(QTableWidget *t, int r, int c, const QString &v)
{
    // An existing item is kept because its mark lives in it; a new item would lose the mark.
    if (QTableWidgetItem *it = t->item(r, c))
        it->setText(v);
    else
        t->setItem(r, c, new QTableWidgetItem(v));
}

QList<QStringList> RadkyTabulky(const QTableWidget *t)
{
    QList<QStringList> out;
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList bunky;
        for (int c = 0; c < t->columnCount(); ++c)
            bunky << TextBunky(t, r, c);
        out << bunky;
    }
    return out;
}

void PridejRadek(QTableWidget *t, const QStringList &bunky)
{
    const int r = t->rowCount();
    t->insertRow(r);
    for (int c = 0; c < bunky.size(); ++c)
        t->setItem(r, c, new QTableWidgetItem(bunky[c]));
}

void SlucShodne(QTableWidget *t, int Sloupec, const QList<int> &Klic)
{
    auto shodne = [&](int a, int b) {
        for (int c : Klic)
            if (TextBunky(t, a, c) != TextBunky(t, b, c))
                return false;
        return true;
    };
    t->clearSpans();
    // Each run is compared with its first row. With keys A, A, B the first pass has r = 0 and k =
    // 2 and merges two rows; row 2 then stands alone and gets no span, as Qt refuses one of a
    // single cell.
    for (int r = 0; r < t->rowCount();) {
        int k = r + 1;
        while (k < t->rowCount() && shodne(r, k))
            ++k;
        if (k - r > 1)
            t->setSpan(r, Sloupec, k - r, 1);
        r = k;
    }
}

QString JednoradkovaBunka::displayText(const QVariant &Hodnota, const QLocale &Jazyk) const
{
    // Before the base, which would make each LF a line separator of its own.
    if (Hodnota.userType() == QMetaType::QString)
        return JednoradkovyText(Hodnota.toString());
    // Values that are not text keep the base's formatting by locale.
    return QStyledItemDelegate::displayText(Hodnota, Jazyk);
}

QTableWidget *ProstaMrizka(const char *jmeno, const QStringList &hlavicka, QWidget *parent)
{
    auto *t = new QTableWidget(0, int(hlavicka.size()), parent);
    t->setObjectName(jmeno);
    t->setHorizontalHeaderLabels(hlavicka);
    t->verticalHeader()->hide();
    t->verticalHeader()->setMinimumSectionSize(20);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setSectionsClickable(true);
    t->setItemDelegate(new JednoradkovaBunka(t));
    return t;
}

void ZavriOkno(QWidget *w)
{
    // For a form without a parent the cast gives nullptr, and the form itself is closed.
    if (auto *ramec = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        ramec->close();
    else
        w->close();
}
