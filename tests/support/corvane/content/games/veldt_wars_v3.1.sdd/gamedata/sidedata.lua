return {
  { name = "Meridian", startUnit = "mer_commander" },
  { name = "Ashfall", startUnit = "ash_commander" },
}
