/*
 * Derives the LC 224 report's file name, query and dialogs from a period and a format. Each place
 * has its own date form: ISO in the query, digits only in the file name, day first in the dialog's
 * message.
 */
#include "app/features/products/model/lc224_report.h"

using namespace Qt::StringLiterals;

QString apiReportDate(const QDate& date) {
  return date.toString(u"yyyy-MM-dd"_s);
}

QString compactReportDate(const QDate& date) {
  return date.toString(u"yyyyMMdd"_s);
}

QString formatReportDate(const QDate& date) {
  return date.toString(u"dd/MM/yyyy"_s);
}

QString lc224ReportFileName(const QString& format, const DateRange& period) {
  return u"vendas-lc224-"_s + compactReportDate(period.start) + u'-' +
         compactReportDate(period.end) + u'.' + (format == u"pdf" ? u"pdf"_s : u"csv"_s);
}

// The format goes out as given, without the fall back to "csv" that the file name has.
Query lc224ReportQuery(const QString& format, const DateRange& period) {
  return {{u"format"_s, format},
          {u"startDate"_s, apiReportDate(period.start)},
          {u"endDate"_s, apiReportDate(period.end)}};
}

// On 15 April 2025 the picker opens with 1 to 15 April 2025 and allows days up to 31 December
// 2026.
DateRangeRequest lc224PeriodRequest(const QDate& today) {
  return DateRangeRequest(QString(), DateRange(QDate(today.year(), today.month(), 1), today),
                          QDate(2020, 1, 1), QDate(today.year() + 1, 12, 31));
}

ChoiceRequest lc224FormatRequest(const DateRange& period) {
  // The ids "csv" and "pdf" are the format values the file name and the query take, so they must
  // stay in step.
  ChoiceRequest request(u"Relatorio LC 224"_s,
                        {Choice(u"csv"_s, u"CSV"_s, ChoiceStyle::Text, ChoiceIcon::Table),
                         Choice(u"pdf"_s, u"PDF"_s, ChoiceStyle::Filled, ChoiceIcon::Pdf)});
  request.message = u"Vendas de "_s + formatReportDate(period.start) + u" ate "_s +
                    formatReportDate(period.end) + u". Escolha o formato do arquivo."_s;
  return request;
}
