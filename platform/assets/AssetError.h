#pragma once

#include <stdexcept>
#include <string>

// Outside data that cannot be used: a malformed template, a bad field, a broken reference. The message
// names the file and, where there is one, the JSON pointer of the bad node.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An asset path that could reach outside the assets root: absolute, holding "..", or escaping by a link.
class UnsafeAssetPath : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};
