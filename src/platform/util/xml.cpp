/*
 * Parses text with pugixml and copies its element tree into plain XmlElement values, so nothing
 * returned refers to the parser's document. The lookups return pointers into the element they are
 * called on, which hold only while its vectors stay unchanged.
 */
#include "platform/util/xml.h"

#include <pugixml.hpp>

#include "platform/util/error.h"
#include "platform/util/format.h"

namespace stage {

namespace {

/// Deep documents are read element by element, without recursion, so that no nesting can exhaust the stack.
XmlElement Convert(const pugi::xml_node& root) {
    XmlElement top;
    std::vector<std::pair<pugi::xml_node, XmlElement*>> pending{{root, &top}};
    while (!pending.empty()) {
        auto [node, element] = pending.back();
        pending.pop_back();
        element->name = node.name();
        for (const pugi::xml_attribute& attribute : node.attributes()) {
            element->attributes.emplace_back(attribute.name(), attribute.value());
        }
        size_t count = 0;
        for (const pugi::xml_node& child : node.children()) count += child.type() == pugi::node_element;
        // Sized once, before pointers to the children are queued: growing the vector later would
        // move them and leave those pointers dangling.
        element->children.resize(count);
        size_t at = 0;
        for (const pugi::xml_node& child : node.children()) {
            // The stack fills the last child first, but each child already has its slot, so
            // document order is kept: of a and b, b is filled first and still sits at index 1.
            if (child.type() == pugi::node_element) pending.emplace_back(child, &element->children[at++]);
        }
    }
    return top;
}

}  // namespace

const std::string* XmlElement::Attribute(std::string_view attribute) const {
    for (const auto& [name, value] : attributes) {
        // The name is compared whole, including any prefix, and the first match wins.
        if (name == attribute) return &value;
    }
    return nullptr;
}

std::vector<const XmlElement*> XmlElement::Children(std::string_view element) const {
    std::vector<const XmlElement*> found;
    for (const XmlElement& child : children) {
        if (child.name == element) found.push_back(&child);
    }
    return found;
}

XmlElement ParseXml(std::string_view text, std::string_view place) {
    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        throw Error(Format("{0}: expected XML, at byte {1}: {2}", place, static_cast<int64_t>(result.offset),
                           result.description()));
    }
    const pugi::xml_node root = document.document_element();
    if (!root) throw Error(Format("{0}: expected XML, found no root element", place));
    return Convert(root);
}

}  // namespace stage
