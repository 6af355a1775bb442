// TbVisualStyle: whether the Windows XP visual style is in effect, which the looks of both families
// ask at start-up to choose their system look. It is when the system is Windows XP or later (the
// version query answers 5.1 or above), as the toolbox's system kind 7 is.
#pragma once

bool TbIsXPVisualStyleInEffect();
