#pragma once
// The report front end as a recording stand-in for the invoicing tests: the report, its
// parameters (a Null one as "<null>") and its showing.
#include <QDialog>
#include <QStringList>
#include "helpers/Currency.h"
#include "mainwindow/Clenove.h"

class ZaznamSestavy : public QDialog, public FormSestava
{
public:
    static QStringList &volani()
    {
        static QStringList v;
        return v;
    }
    // The sort choices of the last report that had any.
    static QList<QPair<QString, QString>> &volby()
    {
        static QList<QPair<QString, QString>> v;
        return v;
    }
    static QString text(const QString &Nazev, const QVariant &Hodnota)
    {
        if (Hodnota.userType() == qMetaTypeId<Currency>())
            return Nazev + "=" + Hodnota.value<Currency>().toSqlText();
        return Nazev + "=" + (Hodnota.isNull() ? QStringLiteral("<null>") : Hodnota.toString());
    }
    static QStringList texty(const QList<QPair<QString, QVariant>> &Parametry)
    {
        QStringList t;
        for (const auto &[n, v] : Parametry)
            t << text(n, v);
        return t;
    }
    void setReportName(const QString &ReportName) override { volani() << "Report " + ReportName; }
    void Parametr(const QString &Nazev, const QVariant &Hodnota) override { volani() << text(Nazev, Hodnota); }
    void Vyber(const QString &Where) override { volani() << "Vyber " + Where; }
    void SetSort(const QList<QPair<QString, QString>> &Volby, int Prvni) override
    {
        volani() << QString("Razeni %1 z %2").arg(Prvni).arg(Volby.size());
        volby() = Volby;
    }
    bool Storno() const override { return true; }
    int exec() override
    {
        volani() << "exec";
        return Accepted;
    }
};
