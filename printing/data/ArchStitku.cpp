/*
 * Reads, seeds and updates the label sheet in S_Stitky; nothing is kept between calls, so the
 * caller holds both the edited sheet and the one first shown, and UlozArchStitku compares the two.
 */
#include "ArchStitku.h"
#include "core/data/Database.h"

std::optional<ArchStitku> NactiArchStitku(Database &d)
{
    QSqlQuery q = d.OpenRecordset(
        QStringLiteral("SELECT SH, SL, SpaceT, SpaceL, SpaceH, SpaceV, Width, Height, Cary FROM S_Stitky"));
    if (!q.next())
        return std::nullopt;
    // Columns are read by position, so the SELECT's order must match the order of ArchStitku's
    // members; a NULL reads as 0.
    auto n = [&q](int i) { return q.value(i).toInt(); };
    return ArchStitku{n(0), n(1), n(2), n(3), n(4), n(5), n(6), n(7), n(8) != 0};
}

ArchStitku OtevriArchStitku(Database &d)
{
    if (auto a = NactiArchStitku(d))
        return *a;
    const ArchStitku a;
    d.Execute(QStringLiteral("INSERT INTO S_Stitky (SH, SL, SpaceT, SpaceL, SpaceH, SpaceV, Width, Height, Cary) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {a.SH, a.SL, a.SpaceT, a.SpaceL, a.SpaceH, a.SpaceV, a.Width, a.Height, int(a.Cary)});
    return a;
}

void UlozArchStitku(Database &d, const ArchStitku &a, const ArchStitku &Zobrazeno)
{
    QStringList sloupce;
    QVariantList hodnoty;
    // Adds a column and its value together, so that the placeholders and the bound values stay in
    // step: Width changed from 70 to 64 and Cary switched on give "Width = ?, Cary = ?" with 64
    // and 1.
    auto pole = [&](const char *Sloupec, int Ted, int Predtim) {
        if (Ted != Predtim) {
            sloupce << QString::fromLatin1(Sloupec) + " = ?";
            hodnoty << Ted;
        }
    };
    pole("SH", a.SH, Zobrazeno.SH);
    pole("SL", a.SL, Zobrazeno.SL);
    pole("SpaceT", a.SpaceT, Zobrazeno.SpaceT);
    pole("SpaceL", a.SpaceL, Zobrazeno.SpaceL);
    pole("SpaceH", a.SpaceH, Zobrazeno.SpaceH);
    pole("SpaceV", a.SpaceV, Zobrazeno.SpaceV);
    pole("Width", a.Width, Zobrazeno.Width);
    pole("Height", a.Height, Zobrazeno.Height);
    pole("Cary", int(a.Cary), int(Zobrazeno.Cary));
    // With no field changed the SET list would be empty, which is not valid SQL.
    if (sloupce.isEmpty())
        return;
    Transakce t(d);
    d.Execute("UPDATE S_Stitky SET " + sloupce.join(", "), hodnoty);
    t.commit();
}
