return {
  movement = { allowAirPlanesToLeaveMap = false, allowPushingEnemyUnits = true },
  reclaim = { multiplier = 0.6, unitMethod = 1 },
  experience = { experienceMult = 1.0, powerScale = 1.2 },
}
