#pragma once

#include <filesystem>

#include "platform/analytics/Analytics.h"

class DataFolder;

// An analytics sink that appends each event as one JSON line to analytics.jsonl in the data folder. Each
// line reaches the file in a single write as soon as the event is reported, so a crash loses nothing
// already reported. A write that fails later (a full disk) is reported once on standard error and the
// game carries on: losing an analytics line is no reason to stop a match. A symbolic link in the file's
// place is moved aside (its target untouched) and a FIFO, device or folder there is refused.
class JsonLinesAnalytics final : public Analytics {
public:
    // Opens the file for appending, creating it; throws DataFolderError naming it when that fails or when
    // something other than a file stands in its place.
    explicit JsonLinesAnalytics(DataFolder& folder);
    ~JsonLinesAnalytics() override;
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

protected:
    void Record(const AnalyticsEvent& event) override;

private:
    bool WriteAll(const std::string& text);

    std::filesystem::path _file;
    int _fd = -1;
    bool _told = false;
};
