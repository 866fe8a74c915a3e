#pragma once
#include "VyberZeSeznamu.h"

// The company picker: the companies register by name, shown below the customer's IČO of
// the form that opens it. One instance for the whole run.
class frmIco : public VyberZeSeznamu
{
    Q_OBJECT
public:
    static frmIco &Instance();
    // The form that opens the picker; it holds the field txtIcoOdb the list is placed by.
    void setSource(QWidget *Source) { m_source = Source; }
    // Reads the list anew (a company added meanwhile is listed), places it and shows it modal.
    // Raises KelvorError, before showing, when the list cannot be read.
    int exec() override;

private:
    frmIco();
    QWidget *m_source = nullptr;
};
