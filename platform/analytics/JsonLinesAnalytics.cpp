#include "platform/analytics/JsonLinesAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "platform/prefs/DataFolder.h"
#include "platform/prefs/DataFolderError.h"

JsonLinesAnalytics::JsonLinesAnalytics(DataFolder& folder) : _file(folder.File("analytics.jsonl")) {
    // A link could point anywhere outside the data folder: it is moved aside, what it points to left
    // alone, as a linked preference file is. A FIFO or a device would hang the open or swallow the lines.
    std::string kind = DataFolder::OddKind(_file);
    if (kind == "a symbolic link") {
        std::filesystem::path aside = DataFolder::AsideName(_file);
        std::error_code error;
        std::filesystem::rename(_file, aside, error);
        if (error)
            throw DataFolderError("cannot move the analytics file " + _file.string() + " aside (it is " +
                                  kind + "): " + error.message());
        std::cerr << "bombtag: the analytics file " << _file.string()
                  << " was a symbolic link, and the game keeps to its data folder; the link was moved to "
                  << aside.string() << " and a new file is started" << std::endl;
    } else if (!kind.empty()) {
        throw DataFolderError("cannot open the analytics file " + _file.string() + ": it is " + kind +
                              ", not a file");
    }
    // Without following a link or waiting on a FIFO, should one have appeared since the look above.
    _fd = open(_file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (_fd < 0)
        throw DataFolderError("cannot open the analytics file " + _file.string() + ": " +
                              std::strerror(errno));
    struct stat info {};
    if (fstat(_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(_fd);
        _fd = -1;
        throw DataFolderError("cannot open the analytics file " + _file.string() + ": it is not a file");
    }
    fcntl(_fd, F_SETFL, O_APPEND);
    // A file cut off in the middle of a line (a crash, a full disk) would glue our first line onto the
    // broken one; starting on a fresh line keeps every later line readable.
    int reader = open(_file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (reader >= 0) {
        char last = '\n';
        if (lseek(reader, -1, SEEK_END) >= 0 && read(reader, &last, 1) == 1 && last != '\n')
            WriteAll("\n");
        close(reader);
    }
}

JsonLinesAnalytics::~JsonLinesAnalytics() {
    if (_fd >= 0)
        close(_fd);
}

void JsonLinesAnalytics::Record(const AnalyticsEvent& event) {
    if (WriteAll(event.JsonLine() + "\n") || _told)
        return;
    _told = true;
    std::cerr << "bombtag: cannot write to the analytics file " << _file.string() << ": "
              << std::strerror(errno) << "; level events are not recorded" << std::endl;
}

bool JsonLinesAnalytics::WriteAll(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t written = write(_fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}
