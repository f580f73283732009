#pragma once

#include "store/database.h"
#include "store/setupstore.h"

#include <QDate>
#include <QImage>
#include <QList>

class Report;

// One check made of sample values (those the designer shows), placed by an
// unsaved layout and the account's settings, as it will come out on paper.
// The stub copies are left off. Appends to the report.
// Throws ConvertError for a layout value that is not a number.
void BuildSampleCheck(const Row &settings, const QList<TInfoRecord> &layout, const QImage &signature,
    const QDate &today, Report &report);
