return {
  { name = "Zephyr Guild", startUnit = "zep_foundry" },
  { name = "Cinderwing", startUnit = "cin_foundry" },
}
