// The text helper: reads the text of a book's pages with a PDF engine of its own and hands it
// to the application over a pipe (see reader/text_pipe.h). The PDF library takes one lock for
// every call in a process, so a few of these extract a big book several times faster than the
// application can alone, and leave its engine free for drawing pages meanwhile.
#include "reader/text_matcher.h"
#include "reader/text_pipe.h"

#include <QCoreApplication>
#include <QPdfDocument>
#include <QPdfSelection>

#include <cstdio>
#include <iostream>
#include <string>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif
#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char *argv[]) {
#ifdef Q_OS_LINUX
    // Go with the application, however it ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
#ifdef Q_OS_WIN
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: %s FILE.pdf  (page numbers on standard input)\n", argv[0]);
        return 2;
    }
    QPdfDocument document;
    if (document.load(args.at(1)) != QPdfDocument::Error::None) {
        std::fprintf(stderr, "%s: the PDF cannot be opened\n", argv[0]);
        return 3;
    }
    const int pageCount = document.pageCount();
    std::string line;
    while (std::getline(std::cin, line)) {
        const auto pages =
            TextPipe::parseRequest(QByteArrayView(line.data(), qsizetype(line.size())));
        if (!pages) {
            std::fprintf(stderr, "%s: not a request: %s\n", argv[0], line.c_str());
            return 4;
        }
        for (int page : *pages) {
            // A page the book does not have is answered empty: every page asked gets a frame.
            const PreparedText text(page < pageCount ? document.getAllText(page).text()
                                                     : QString());
            const QByteArray frame = TextPipe::encode(page, text);
            if (std::fwrite(frame.constData(), 1, size_t(frame.size()), stdout) !=
                    size_t(frame.size()) ||
                std::fflush(stdout) != 0)
                return 5;
        }
    }
    return 0;
}
