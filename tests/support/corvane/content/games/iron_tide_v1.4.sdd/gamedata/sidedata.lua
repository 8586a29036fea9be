return {
  { name = "Meridian", startUnit = "mer_commander" },
  { name = "Ashfall", startUnit = "ash_commander" },
  { name = "Tidewardens", startUnit = "tide_commander" },
}
