#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stage {

/// An element of an XML document as plain data: its name, its attributes in document order and its child elements;
/// text, comments and processing instructions are left out.
struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlElement> children;

    /// The attribute's value, or null when it is absent.
    const std::string* Attribute(std::string_view attribute) const;
    /// The child elements of that name, in document order.
    std::vector<const XmlElement*> Children(std::string_view element) const;
};

/// Reads a whole document and gives its root element. Throws Error naming `place`, what is wrong and where, for a
/// text that is not well-formed XML or has no root element.
XmlElement ParseXml(std::string_view text, std::string_view place);

}  // namespace stage
