#include "config/command_line.h"

#include "config/settings.h"
#include "config/version.h"

using namespace Qt::StringLiterals;

namespace {

// The window system's own options (QGuiApplication takes them out of the arguments itself), with
// whether a value follows. Qt accepts them with one dash or two.
struct QtOption {
    QLatin1StringView name;
    bool takesValue;
};

constexpr QtOption kQtOptions[] = {
    {"platform"_L1, true},        {"platformpluginpath"_L1, true},
    {"platformtheme"_L1, true},   {"plugin"_L1, true},
    {"qwindowgeometry"_L1, true}, {"qwindowicon"_L1, true},
    {"qwindowtitle"_L1, true},    {"session"_L1, true},
    {"display"_L1, true},         {"geometry"_L1, true},
    {"title"_L1, true},           {"name"_L1, true},
    {"reverse"_L1, false},        {"nograb"_L1, false},
    {"dograb"_L1, false},         {"qmljsdebugger"_L1, false},
};

// The Qt option `arg` names, if any; `inlineValue` tells whether it carries "=value".
const QtOption *findQtOption(const QString &arg, bool *inlineValue) {
    QString name = arg.startsWith("--"_L1) ? arg.mid(2) : arg.mid(1);
    const qsizetype eq = name.indexOf(u'=');
    *inlineValue = eq >= 0;
    if (eq >= 0)
        name.truncate(eq);
    for (const QtOption &o : kQtOptions)
        if (name == o.name)
            return &o;
    return nullptr;
}

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments) {
    CommandLine result;
    // The settings understand their own options and check their values when they load.
    const QStringList rest = Settings::withoutOwnOptions(arguments);
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QString &arg = rest[i];
        if (arg == "--help"_L1 || arg == "-h"_L1)
            return {Action::Help, {}};
        if (arg == "--version"_L1 || arg == "-v"_L1) {
            result.action = Action::Version;
            continue;
        }
        if (arg == "--print-settings"_L1) {
            if (result.action == Action::Run)
                result.action = Action::PrintSettings;
            continue;
        }
        bool inlineValue = false;
        if (arg.startsWith(u'-') && arg.size() > 1) {
            if (const QtOption *o = findQtOption(arg, &inlineValue)) {
                if (o->takesValue && !inlineValue)
                    ++i;
                continue;
            }
            return {Action::Refuse, u"Unknown option: %1"_s.arg(arg)};
        }
        return {Action::Refuse, u"Unexpected argument: %1"_s.arg(arg)};
    }
    return result;
}

QString CommandLine::usage() {
    return u"Usage: velanto-toravi [options]\n"_s + Settings::helpText() +
           u"  --version                      print the name and version\n"_s;
}

QString CommandLine::versionLine() {
    return u"VELANTO TORAVI "_s + QLatin1StringView(TORAVI_VERSION_NAME) + u'\n';
}
