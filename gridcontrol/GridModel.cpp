#include "GridModel.h"
#include "helpers/CteniBunek.h"
#include "ZdrojRadku.h"
#include <utility>
#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>
#include <QLocale>
#include <QStringDecoder>
#include <algorithm>
#include <numeric>

namespace {

// Cells as UTF-16 in one buffer used again for each: reading a whole column for its sort keys
// allocates nothing per cell.
class Prevod
{
public:
    QStringView operator()(QByteArrayView text)
    {
        const qsizetype n = m_dekoder.requiredSpace(text.size());
        if (m_text.size() < n)
            m_text.resize(n);
        QChar *znaky = m_text.data();
        // Numbers and dates are ASCII, now and then with a character of two bytes (a no-break
        // space between thousands, "Kč"): widened here, a cell costs the decoder's call more than
        // its characters. A longer or broken sequence leaves the rest to the decoder.
        qsizetype i = 0, j = 0;
        while (i < text.size()) {
            const uchar c = uchar(text[i]);
            if (c < 0x80) {
                znaky[j++] = QChar(c);
                ++i;
            } else if (c >= 0xC2 && c <= 0xDF && i + 1 < text.size() && (uchar(text[i + 1]) & 0xC0) == 0x80) {
                znaky[j++] = QChar(char16_t((c & 0x1F) << 6 | (uchar(text[i + 1]) & 0x3F)));
                i += 2;
            } else {
                const QChar *konec = m_dekoder.appendToBuffer(znaky + j, text.sliced(i));
                return QStringView(znaky, konec - znaky);
            }
        }
        return QStringView(znaky, j);
    }

private:
    QStringDecoder m_dekoder{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    QString m_text;
};

// A sort reads the cells of rows that, once sorted by another column, lie scattered in memory:
// the row a few rows on is asked for while this one is read.
constexpr int PredemRadku = 16;

// The widget's alignment values: 0-2 left, 3-5 centre, 6-8 right (top, centre, bottom);
// 9 is general: numbers right, texts left.
Qt::Alignment zarovnani(int value, QByteArrayView text)
{
    if (value < 0 || value > 8) {
        bool number = false;
        QString::fromUtf8(text).trimmed().replace(u',', u'.').toDouble(&number);
        return Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft);
    }
    static const Qt::Alignment h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return h[value / 3] | v[value % 3];
}

} // namespace

GridModel::Radek::Radek(QByteArray Text)
{
    static_assert(sizeof(Radek) == 24);
    // The text's hold passes to the row.
    QByteArray::DataPointer &p = Text.data_ptr();
    m_d = std::exchange(p.d, nullptr);
    m_text = p.ptr;
    m_delka = quint32(p.size);
}

GridModel::Radek::Radek(Radek &&o) noexcept
    : m_d(std::exchange(o.m_d, nullptr)), m_text(std::exchange(o.m_text, nullptr)), m_delka(std::exchange(o.m_delka, 0)),
      m_obrazky(std::exchange(o.m_obrazky, 0))
{
}

GridModel::Radek &GridModel::Radek::operator=(Radek &&o) noexcept
{
    std::swap(m_d, o.m_d);
    std::swap(m_text, o.m_text);
    std::swap(m_delka, o.m_delka);
    std::swap(m_obrazky, o.m_obrazky);
    return *this;
}

GridModel::Radek::~Radek()
{
    // Given back as its QByteArray would give it.
    const QByteArray vraceny{QByteArray::DataPointer{m_d, const_cast<char *>(m_text), m_delka}};
}

QByteArray GridModel::Radek::kopie() const
{
    if (m_d)
        m_d->ref();
    return QByteArray(QByteArray::DataPointer(m_d, const_cast<char *>(m_text), m_delka));
}

// Cell c of a row's text; empty when the row has fewer cells.
QByteArrayView GridModel::pole(QByteArrayView text, int c)
{
    qsizetype from = 0;
    for (int i = 0; i < c; ++i) {
        from = text.indexOf('\t', from);
        if (from < 0)
            return {};
        ++from;
    }
    const qsizetype to = text.indexOf('\t', from);
    return text.sliced(from, (to < 0 ? text.size() : to) - from);
}

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent)
{
}

GridModel::~GridModel() = default;

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_known;
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    const int r = index.row(), c = index.column();
    switch (role) {
    case Qt::DisplayRole:
        // A check-box cell shows its tick, never its text.
        if (m_checkCol[size_t(c)])
            return QVariant();
        return JednoradkovyText(QString::fromUtf8(bunka(r, c)));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(zarovnani(m_align[size_t(c)], bunka(r, c)));
    case Qt::BackgroundRole: {
        const QColor b = back(r, c);
        return b.isValid() ? QVariant(b) : QVariant();
    }
    case ObrazekRole:
        return obrazek(r, c);
    default:
        return QVariant();
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section >= m_cols)
        return QVariant();
    if (role == Qt::DisplayRole) {
        QStringList lines;
        for (int r = 0; r < m_fixedRows && r < rows(); ++r)
            lines << JednoradkovyText(cell(r, section));
        return lines.join(u'\n');
    }
    if (role == Qt::TextAlignmentRole) {
        if (m_headerCentred[size_t(section)])
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        const QByteArrayView t = rows() > 0 ? bunka(0, section) : QByteArrayView();
        return QVariant::fromValue(zarovnani(m_align[size_t(section)], t));
    }
    return QVariant();
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void GridModel::setRows(int n)
{
    n = std::max(n, 0);
    for (int i = n; m_skrytych > 0 && i < rows(); ++i)
        m_skrytych -= hidden(i);
    if (n < m_known) {
        beginRemoveRows(QModelIndex(), n, m_known - 1);
        m_rows.resize(size_t(n));
        m_known = n;
        endRemoveRows();
    } else {
        m_rows.resize(size_t(n));
    }
    if (!m_znacky.empty())
        m_znacky.resize(size_t(n));
    // A list cleared for its next reading gives back its tables, which that reading takes anew
    // for its own count.
    if (m_rows.capacity() / 4 > m_rows.size()) {
        m_rows.shrink_to_fit();
        m_znacky.shrink_to_fit();
    }
}

void GridModel::setHidden(int row, bool h)
{
    if (hidden(row) == h)
        return;
    znacky(row).skryty = h;
    m_skrytych += h ? 1 : -1;
}

void GridModel::setCols(int n)
{
    n = std::max(n, 0);
    if (n == m_cols)
        return;
    if (n > m_cols)
        beginInsertColumns(QModelIndex(), m_cols, n - 1);
    else
        beginRemoveColumns(QModelIndex(), n, m_cols - 1);
    const int old = m_cols;
    m_cols = n;
    m_align.resize(size_t(n), 9);
    m_headerCentred.resize(size_t(n), false);
    m_checkCol.resize(size_t(n), false);
    if (n > old)
        endInsertColumns();
    else
        endRemoveColumns();
}

void GridModel::setFixedRows(int n)
{
    m_fixedRows = std::max(n, 0);
    if (m_cols > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
}

bool GridModel::appendRow(const QString &text)
{
    return appendRowUtf8(RadekUtf8(text));
}

bool GridModel::appendRowUtf8(const QByteArray &text)
{
    // A row of more cells than columns has a tab within a cell: each cell after it would stand
    // in the next column, the row's state among them, and a save would write it so.
    const qsizetype taby = text.count('\t');
    if (taby >= m_cols)
        return false;
    m_rows.emplace_back(text);
    if (!m_znacky.empty())
        m_znacky.emplace_back();
    return true;
}

void GridModel::appendRows(ZdrojRadku &zdroj)
{
    const int n = zdroj.pocet();
    m_rows.reserve(m_rows.size() + size_t(n));
    for (int i = 0; i < n; ++i)
        m_rows.emplace_back(zdroj.radek(i));
    if (!m_znacky.empty())
        m_znacky.resize(m_rows.size());
}

template <typename Klic>
std::vector<Klic> GridModel::klice(int first, int n, int col, Klic (*Funkce)(QStringView)) const
{
    std::vector<Klic> k(static_cast<size_t>(n));
    Prevod prevod;
    for (int i = 0; i < n; ++i) {
        if (i + PredemRadku < n)
            __builtin_prefetch(m_rows[size_t(first + i + PredemRadku)].text().data());
        k[size_t(i)] = Funkce(prevod(bunka(first + i, col)));
    }
    return k;
}

QString GridModel::cell(int row, int col) const
{
    return QString::fromUtf8(bunka(row, col));
}

int GridModel::najdiRadek(int col, QStringView Klic) const
{
    const QByteArray klic = Klic.toUtf8();
    for (int r = m_fixedRows; r < rows(); ++r)
        if (bunka(r, col) == klic)
            return r;
    return 0;
}

void GridModel::cells(int row, std::vector<QByteArrayView> &out) const
{
    out.assign(size_t(m_cols), QByteArrayView());
    const QByteArrayView t = m_rows[size_t(row)].text();
    qsizetype from = 0;
    for (int c = 0; c < m_cols && from <= t.size(); ++c) {
        qsizetype to = t.indexOf('\t', from);
        if (to < 0)
            to = t.size();
        out[size_t(c)] = t.sliced(from, to - from);
        from = to + 1;
    }
}

void GridModel::setCell(int row, int col, const QString &text)
{
    Radek &r = m_rows[size_t(row)];
    const QByteArrayView t = r.text();
    // Where the cell lies; a row with fewer cells gets the missing ones empty.
    qsizetype from = 0, to = -1;
    int chybi = 0;
    for (int i = 0; i < col; ++i) {
        const qsizetype tab = t.indexOf('\t', from);
        if (tab < 0) {
            chybi = col - i;
            from = to = t.size();
            break;
        }
        from = tab + 1;
    }
    if (to < 0) {
        to = t.indexOf('\t', from);
        if (to < 0)
            to = t.size();
    }
    // The row is written anew at its own length.
    const QByteArray bunka = BunkaMrizky(text).toUtf8();
    QByteArray novy;
    novy.reserve(from + chybi + bunka.size() + t.size() - to);
    novy.append(t.data(), from).append(chybi, '\t').append(bunka).append(t.data() + to, t.size() - to);
    const quint32 obrazky = r.obrazky();
    r = Radek(novy);
    r.obrazky() = obrazky;
    if (row < m_known) {
        const QModelIndex i = index(row, col);
        emit dataChanged(i, i);
    }
    if (row < m_fixedRows)
        emit headerDataChanged(Qt::Horizontal, col, col);
}

GridModel::Znacky &GridModel::znacky(int row)
{
    if (m_znacky.empty())
        m_znacky.resize(m_rows.size());
    auto &z = m_znacky[size_t(row)];
    if (!z)
        z = std::make_unique<Znacky>();
    return *z;
}

bool GridModel::upravena(int row, int col) const
{
    const Znacky *z = znacky(row);
    return z && col < z->upravene.size() && z->upravene.testBit(col);
}

void GridModel::setUpravena(int row, int col)
{
    Znacky &z = znacky(row);
    if (col >= z.upravene.size())
        z.upravene.resize(m_cols > col ? m_cols : col + 1);
    z.upravene.setBit(col);
}

void GridModel::zrusUpravy(int row)
{
    if (size_t(row) < m_znacky.size() && m_znacky[size_t(row)])
        m_znacky[size_t(row)]->upravene.clear();
}

bool GridModel::obrazek(int row, int col) const
{
    if (col < 32)
        return m_rows[size_t(row)].obrazky() >> col & 1u;
    const Znacky *z = znacky(row);
    return z && col < z->obrazky.size() && z->obrazky.testBit(col);
}

void GridModel::setObrazek(int row, int col, bool on)
{
    if (obrazek(row, col) == on)
        return;
    if (col < 32) {
        m_rows[size_t(row)].obrazky() ^= 1u << col;
    } else {
        Znacky &z = znacky(row);
        if (z.obrazky.size() <= col)
            z.obrazky.resize(col + 1);
        z.obrazky.setBit(col, on);
    }
    if (row < m_known) {
        const QModelIndex i = index(row, col);
        emit dataChanged(i, i, {ObrazekRole});
    }
}

QColor GridModel::back(int row, int col) const
{
    const Znacky *z = znacky(row);
    return z ? z->barvy.value(col) : QColor();
}

void GridModel::setBack(int row, int col, const QColor &c)
{
    znacky(row).barvy.insert(col, c);
    if (row < m_known) {
        const QModelIndex i = index(row, col);
        emit dataChanged(i, i, {Qt::BackgroundRole});
    }
}

void GridModel::setColAlign(int col, int value)
{
    m_align[size_t(col)] = value;
    refreshAll();
}

void GridModel::setHeaderCentred(int col, bool on)
{
    m_headerCentred[size_t(col)] = on;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

void GridModel::setCheckCol(int col, bool on)
{
    m_checkCol[size_t(col)] = on;
}

void GridModel::announce(int first, int last)
{
    beginInsertRows(QModelIndex(), first, last);
    m_known = last + 1;
    endInsertRows();
}

void GridModel::flush()
{
    if (rows() > m_known)
        announce(m_known, rows() - 1);
}

void GridModel::refreshAll()
{
    if (m_known > 0 && m_cols > 0)
        emit dataChanged(index(0, 0), index(m_known - 1, m_cols - 1));
    if (m_cols > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
}

void GridModel::sortRows(int first, int col, Razeni kind, bool ascending)
{
    flush();
    const int n = rows() - first;
    if (n < 2 || col < 0 || col >= m_cols)
        return;
    std::vector<int> order(static_cast<size_t>(n));

    // Each row's key is computed once and sorts beside its row, in one block; rows of equal
    // keys keep their order.
    auto seradit = [&](const auto &keys) {
        using Klic = typename std::decay_t<decltype(keys)>::value_type;
        std::vector<std::pair<Klic, int>> p(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            p[size_t(i)] = {keys[size_t(i)], i};
        if (ascending)
            std::sort(p.begin(), p.end());
        else
            std::sort(p.begin(), p.end(), [](const auto &a, const auto &b) {
                return b.first < a.first || (a.first == b.first && a.second < b.second);
            });
        for (int i = 0; i < n; ++i)
            order[size_t(i)] = p[size_t(i)].second;
    };
    switch (kind) {
    case Razeni::Text: {
        std::vector<QByteArrayView> bunky(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            bunky[size_t(i)] = bunka(first + i, col);
        // Lists repeat their texts (places, names, states): each distinct text gets its
        // collation key and its rank among the others once, and the rows compare ranks.
        QHash<QByteArrayView, int> cislo;
        cislo.reserve(n);
        std::vector<QByteArrayView> texty;
        std::vector<int> textRadku(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            if (size_t(i + PredemRadku) < bunky.size())
                __builtin_prefetch(bunky[size_t(i + PredemRadku)].data());
            const QByteArrayView t = bunky[size_t(i)];
            auto it = cislo.constFind(t);
            if (it == cislo.constEnd()) {
                it = cislo.insert(t, int(texty.size()));
                texty.push_back(t);
            }
            textRadku[size_t(i)] = it.value();
        }
        QCollator collator{QLocale(QLocale::Czech, QLocale::CzechRepublic)};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::vector<QCollatorSortKey> klice;
        klice.reserve(texty.size());
        for (const QByteArrayView t : texty)
            klice.push_back(collator.sortKey(QString::fromUtf8(t)));
        std::vector<int> poradi(texty.size());
        std::iota(poradi.begin(), poradi.end(), 0);
        std::sort(poradi.begin(), poradi.end(), [&](int a, int b) { return klice[size_t(a)].compare(klice[size_t(b)]) < 0; });
        // Texts that collate alike ("Hrad" and "hrad") share a rank, so their rows keep their order.
        std::vector<int> rank(texty.size());
        for (size_t k = 0, r = 0; k < poradi.size(); ++k) {
            if (k > 0 && klice[size_t(poradi[k - 1])].compare(klice[size_t(poradi[k])]) < 0)
                ++r;
            rank[size_t(poradi[k])] = int(r);
        }
        std::vector<int> keys(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            keys[size_t(i)] = rank[size_t(textRadku[size_t(i)])];
        seradit(keys);
        break;
    }
    // A number's or a date's key is read as its row is: each row's text is visited once.
    case Razeni::Cislo:
        seradit(klice(first, n, col, KlicCisla));
        break;
    case Razeni::Datum:
        // An empty cell or a text that is no date comes before every date.
        seradit(klice(first, n, col, KlicData));
        break;
    }

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The rows move in place, cycle by cycle, so that no second vector of them stands beside
    // the first at the peak of the sort.
    std::vector<int> newRow(static_cast<size_t>(n), -1);
    for (int i = 0; i < n; ++i)
        newRow[size_t(order[size_t(i)])] = first + i;
    for (int i = 0; i < n; ++i) {
        if (order[size_t(i)] == i || order[size_t(i)] < 0)
            continue;
        Radek vzaty = std::move(m_rows[size_t(first + i)]);
        std::unique_ptr<Znacky> vzate = m_znacky.empty() ? nullptr : std::move(m_znacky[size_t(first + i)]);
        int j = i;
        while (order[size_t(j)] != i) {
            const int k = order[size_t(j)];
            m_rows[size_t(first + j)] = std::move(m_rows[size_t(first + k)]);
            if (!m_znacky.empty())
                m_znacky[size_t(first + j)] = std::move(m_znacky[size_t(first + k)]);
            order[size_t(j)] = -1;
            j = k;
        }
        m_rows[size_t(first + j)] = std::move(vzaty);
        if (!m_znacky.empty())
            m_znacky[size_t(first + j)] = std::move(vzate);
        order[size_t(j)] = -1;
    }
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex &i : from)
        to << (i.row() >= first ? index(newRow[size_t(i.row() - first)], i.column()) : i);
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
