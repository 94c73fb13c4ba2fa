-- SPDX-FileCopyrightText: 2026 The Brickwall developers
--
-- SPDX-License-Identifier: GPL-3.0-or-later

-- wrk script: distinct valid results of 2 000 pupils in 40 schools, in Czech, for filling a
-- database to measure the lists on.
local mask = 0xA7
local bxor = bit.bxor

local function field(text)
  local out = {}
  for i = 1, #text do out[i] = string.format("%03d", bxor(text:byte(i), mask)) end
  return table.concat(out)
end

local date, time = os.date("%d.%m.%Y"), "10:15:33"
local tail = "|" .. field(date .. " " .. time) .. "|" .. field("1.6") .. "|"
local counter = 0
local threads = {}

function setup(thread)
  thread:set("id", #threads + 1)
  table.insert(threads, thread)
end

function request()
  counter = counter + 1
  local pupil = (counter * 7 + id) % 2000
  -- Windows-1250: "ZS Uvoz" with its national letters, numbered per school.
  local school = field("Z\138 \218voz " .. (pupil % 40) .. " Brno")
  local result = field("Jan") .. "|" .. field("P" .. pupil .. "t" .. id .. "n" .. counter) .. "|" .. school .. "|" .. field("2012") .. "|"
    .. field(tostring(counter % 32768)) .. "|" .. field(tostring(1 + counter % 60)) .. tail
  return wrk.format("POST", "/RegisterResult.aspx?Result=" .. result .. "&GameID=1&Lang=CZ&Match=false&MatchId=&Date="
    .. date .. "&Time=" .. time, nil, "")
end
