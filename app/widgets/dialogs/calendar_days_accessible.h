#pragma once

class QCalendarWidget;

// Lets a screen reader read a calendar's days as the dates they are. Qt reads the calendar's
// grid as a table of bare day numbers, the row of weekdays among them, so a "30" may be a day of
// the month shown or of the month before. After this call the grid reads as a table named as
// the calendar is, its columns headed by the weekdays, each day a cell named by its whole date
// as the app writes dates, selected while it is the calendar's chosen day and disabled outside
// the calendar's bounds. A reader's press on a day does what a click on it does; its focus
// request moves the calendar's keys to it, as the arrows do.
void readDaysAsDates(QCalendarWidget& calendar);
