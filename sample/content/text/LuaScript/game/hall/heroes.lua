-- The heroes that the hall lists: the card's node, its portrait sprite, its name and role texts.
return {
    { key = "knight", sprite = "hero_knight", name = "hero_knight", role = "role_melee" },
    { key = "archer", sprite = "hero_archer", name = "hero_archer", role = "role_ranged" },
    { key = "priest", sprite = "hero_priest", name = "hero_priest", role = "role_healer" },
    { key = "mage", sprite = "hero_mage", name = "hero_mage", role = "role_caster" },
}
