#pragma once

#include <optional>
#include <string>

#include "core/res/load_operation.h"

namespace stage {

/// A whole file of text or bytes, read inside Execute. Its result is taken once; null when the file does not exist
/// or could not be read whole.
class TextOperation : public LoadOperation {
public:
    bool IsDone() const override { return _isExecuted && !_isReleased; }
    void Release() override;

    /// The bytes, or nothing; the operation stays unreleased.
    virtual std::optional<Bytes> GetBytes() const { return _content; }
    /// The UTF-8 text, or nothing; the operation stays unreleased.
    std::optional<std::string> GetText() const { return GetBytes(); }
    /// Take the result once and release the operation.
    void GetBytes(std::optional<Bytes>& bytes) {
        bytes = GetBytes();
        Release();
    }
    void GetText(std::optional<std::string>& text) {
        text = GetText();
        Release();
    }
    /// Where the file is read: the downloaded copy or the packaged one.
    virtual std::string GetTextPath() const;

protected:
    std::optional<Bytes> _content;
};

/// A downloaded copy, read from the download folder.
class TextOperationByte : public TextOperation {
public:
    bool Execute() override;
};

/// A text asset of the built-in resources, found by its path without extension.
class ResourcesTextOperationByte : public TextOperation {
public:
    bool Execute() override;
    /// The relocated name with its extension removed wherever it occurs, after the relocated path and "/":
    /// ("a", "b.txt") gives "a/b", ("", "x.txt.txt") gives "x".
    std::string GetTextPath() const override;
};

/// The copy in the package's streaming folder, read synchronously.
class WByteOperation : public TextOperation {
public:
    bool Execute() override;
};

}  // namespace stage
