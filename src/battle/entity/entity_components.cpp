/*
 * Ties a pooled component to its entity: Init caches the record and actor present then, and
 * OnReuse forgets them.
 */
#include "battle/entity/entity_components.h"

#include "battle/entity/entity.h"

namespace stage {

void EntityComponent::Init(Entity* e) {
    _entityRef = e;
    _dbaseRef = e ? e->dbase() : nullptr;
    _actorRef = e ? e->actor() : nullptr;
    ResetFlag();
}

void EntityComponent::OnReuse() {
    _entityRef = nullptr;
    _dbaseRef = nullptr;
    _actorRef = nullptr;
}

}  // namespace stage
