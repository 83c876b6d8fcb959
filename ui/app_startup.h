// Start-up of the window program.
#pragma once

#include <string>

class QApplication;

// The application's title: its name on the task bar and the caption of its error box. The
// main window has a caption of its own.
inline constexpr const char* kApplicationTitle =
    "Расчет осесимметричной магнитной системы из двух кольцевых магнитов";

// Gives the application its title, its icon and the classic look the layout is made for.
void ConfigureApplication(QApplication& app);

// Why no window can be opened, or empty when a graphical display is available (or a Qt
// platform has been chosen explicitly).
std::string MissingDisplayReason();

// Runs the program until its main window closes; returns the process exit code.
int RunTovirel(int argc, char* argv[]);
