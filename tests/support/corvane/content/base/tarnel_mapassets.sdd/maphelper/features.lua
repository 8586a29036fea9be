-- Common map features: rocks, trees and wrecks that maps may place.
return {
  rock_small = { metal = 12, energy = 0, blocking = true },
  rock_large = { metal = 40, energy = 0, blocking = true },
  tree_pine = { metal = 0, energy = 20, blocking = true, burnable = true },
  wreck_hull = { metal = 85, energy = 0, blocking = false },
}
