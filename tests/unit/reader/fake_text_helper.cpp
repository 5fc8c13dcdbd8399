// A text helper that goes wrong on purpose, as TORAVI_FAKE_HELPER says:
//   "die:N"      answers N pages, then crashes;
//   "stall:N"    answers N pages, then stops answering (but stays);
//   "garbage:N"  answers N pages, then sends bytes that are no page;
//   "wrong:N"    answers N pages, then answers a page it was not asked for;
//   "slow:MS"    takes MS milliseconds to start, then answers like the real one.
// Until then it answers like the real one.
#include "reader/text_matcher.h"
#include "reader/text_pipe.h"

#include <QCoreApplication>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QList<QByteArray> fault = qgetenv("TORAVI_FAKE_HELPER").split(':');
    QByteArray mode = fault.value(0);
    int left = fault.value(1).toInt();
    if (mode == "slow") {
        QThread::msleep(left);
        mode.clear();
    }
    QPdfDocument document;
    if (app.arguments().size() != 2 ||
        document.load(app.arguments().at(1)) != QPdfDocument::Error::None)
        return 3;
    const auto send = [](const QByteArray &bytes) {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    };
    std::string line;
    while (std::getline(std::cin, line)) {
        const auto pages =
            TextPipe::parseRequest(QByteArrayView(line.data(), qsizetype(line.size())));
        for (int page : pages.value_or(QList<int>())) {
            if (left-- <= 0) {
                if (mode == "die")
                    std::abort();
                if (mode == "stall")
                    QThread::sleep(3600);
                if (mode == "garbage")
                    send(QByteArray(64, 'x'));
                if (mode == "wrong")
                    send(TextPipe::encode(page + 1, PreparedText(u"garuda"_qs)));
                if (!mode.isEmpty())
                    continue;
            }
            send(TextPipe::encode(page, PreparedText(document.getAllText(page).text())));
        }
    }
    return 0;
}
