#pragma once

#include <QDate>
#include <QString>

#include "app/api/url_building.h"
#include "app/platform/ui_port.h"

// The LC 224 sales report's texts and request, from the period and the format the operator
// chose ("csv" or "pdf"). Only the dates' year, month and day count.

// "2025-04-01"
QString apiReportDate(const QDate& date);
// "20250401"
QString compactReportDate(const QDate& date);
// "01/04/2025"
QString formatReportDate(const QDate& date);
// "vendas-lc224-20250401-20250415.csv"; "pdf" for the PDF format, "csv" for any other.
QString lc224ReportFileName(const QString& format, const DateRange& period);
// "format", "startDate" and "endDate", in this order.
Query lc224ReportQuery(const QString& format, const DateRange& period);

// The period picker on `today`: from the first of its month to it, days from 1 January 2020 to
// 31 December of the next year.
DateRangeRequest lc224PeriodRequest(const QDate& today);
// The format dialog of `period`: "CSV" (text style, table icon) and "PDF" (filled, PDF icon).
ChoiceRequest lc224FormatRequest(const DateRange& period);
