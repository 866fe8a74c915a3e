#pragma once
#include <QString>
#include <stdexcept>

// An error with a number, a source and a description, as the routines of the
// system raise them; forms catch it and show the description.
class KelvorError : public std::runtime_error
{
public:
    KelvorError(int number, const QString &source, const QString &description)
        : std::runtime_error(description.toStdString()), Number(number), Source(source), Description(description) {}
    int Number;
    QString Source;
    QString Description;
};

