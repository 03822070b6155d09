#include "platform/analytics/JsonLinesAnalytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "platform/prefs/DataFolder.h"
#include "platform/prefs/DataFolderError.h"

JsonLinesAnalytics::JsonLinesAnalytics(DataFolder& folder) : _file(folder.File("analytics.jsonl")) {
    _fd = open(_file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0)
        throw DataFolderError("cannot open the analytics file " + _file.string() + ": " +
                              std::strerror(errno));
    // A file cut off in the middle of a line (a crash, a full disk) would glue our first line onto the
    // broken one; starting on a fresh line keeps every later line readable.
    int reader = open(_file.c_str(), O_RDONLY | O_CLOEXEC);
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
