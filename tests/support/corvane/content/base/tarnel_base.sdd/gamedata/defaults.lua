-- Defaults every game starts from; games override what they need.
return {
  gravity = 120,
  maxUnits = 500,
  commanderDeathEndsGame = true,
  startMetal = 1000,
  startEnergy = 1000,
  teamColors = { "#3060e0", "#e04030", "#30b040", "#e0c030" },
}
