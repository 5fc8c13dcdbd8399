#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for, decided before any window system is touched: a terminal
// without a display must still get --help, --version and --print-settings, and a misspelt
// option must stop the start instead of being ignored.
struct CommandLine {
    enum class Action {
        Run,           // start the application
        Help,          // print the usage and the options
        Version,       // print the name and version
        PrintSettings, // print the settings in force
        Refuse,        // an option or argument nobody understands; `problem` names it
    };

    Action action = Action::Run;
    QString problem;

    // The arguments without the program name. The options of the settings and of the window
    // system (-platform, -reverse, ...) are let through for the run.
    [[nodiscard]] static CommandLine parse(const QStringList &arguments);
    // "Usage: ..." with every option.
    [[nodiscard]] static QString usage();
    // "VELANTO TORAVI 1.2.7".
    [[nodiscard]] static QString versionLine();
};
