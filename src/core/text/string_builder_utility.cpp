/*
 * Lends text builders from a process-wide pool that grows only when no builder is free, so a
 * borrower must release its builder before it can be lent again.
 */
#include "core/text/string_builder_utility.h"

#include <memory>
#include <vector>

#include "platform/util/immortal.h"

namespace stage {

IStringBuilder& StringBuilderUtility::New(int capacity) {
    auto& builders = Immortal<std::vector<std::unique_ptr<IStringBuilder>>>();
    IStringBuilder* remembered = nullptr;
    for (const auto& builder : builders) {
        if (!builder->IsFree()) continue;
        if (builder->Capacity() >= capacity) {
            builder->SetUsed();
            return *builder;
        }
        remembered = builder.get();
    }
    // The vector holds pointers, so its growth does not move builders already lent.
    if (!remembered) remembered = builders.emplace_back(std::make_unique<IStringBuilder>(capacity)).get();
    remembered->Capacity(capacity);
    remembered->SetUsed();
    return *remembered;
}

}  // namespace stage
