#pragma once
// Whether a contact line holds a band/mode name, anywhere in the line and
// with letter case counting: the same answer as InStr(line, name) > 0, fast
// enough for one search per contact and band/mode (44 per contact).
#include <string>
#include <string_view>

namespace qx {

class BandModeSearch {
public:
    explicit BandModeSearch(std::string name);
    // The 1-based position of the name in the line, or 0 (as InStr).
    std::size_t In(std::string_view line) const;

private:
    std::string name_;
    std::size_t anchor_ = 0;  // index in the name of the byte scanned for
};

}  // namespace qx
