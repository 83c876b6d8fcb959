// The application's error box: the message of an error that ended a command.
#pragma once

#include <QString>

// The message as shown: a period is added when the last character's code is above that of
// "." (a letter or a digit, for instance), so "... value" becomes "... value." while a message
// ending in a period, a blank or a sign keeps its end.
QString ErrorBoxText(const QString& message);

// Shows the message in a modal box captioned with the application title, with the stop icon
// and one OK button. Cancels any mouse capture first; afterwards the window that was active
// and the control that had the focus get them back.
void ShowErrorBox(const QString& message);
