-- SPDX-FileCopyrightText: 2026 The Brickwall developers
--
-- SPDX-License-Identifier: GPL-3.0-or-later

-- wrk script: every request sends a distinct valid result (its surname carries a counter), and
-- the answers are counted by status, so the run can be compared with the rows stored.
local mask = 0xA7
local bxor = bit.bxor

local function field(text)
  local out = {}
  for i = 1, #text do out[i] = string.format("%03d", bxor(text:byte(i), mask)) end
  return table.concat(out)
end

-- Windows-1250 bytes of "Žofie" and "ZŠ Brno": the national letters travel too.
local name = field("\142ofie")
local school = field("Z\138 Brno")
local date, time = os.date("%d.%m.%Y"), "10:15:33"
local fixed = "|" .. field("2012") .. "|"
local tail = "|" .. field("15") .. "|" .. field(date .. " " .. time) .. "|" .. field("1.6") .. "|"
local langs = {"CZ", "DE", "PL", "SK", "EN"}

local threads = {}
local counter = 0
local statuses = {}

function setup(thread)
  thread:set("id", #threads + 1)
  table.insert(threads, thread)
end

function init(args)
  statuses = {}
end

function request()
  counter = counter + 1
  local surname = field("T" .. id .. "n" .. counter)
  local result = name .. "|" .. surname .. "|" .. school .. fixed .. field(tostring(counter % 32768)) .. tail
  local path = "/RegisterResult.aspx?Result=" .. result .. "&GameID=1&Lang=" .. langs[counter % 5 + 1]
    .. "&Match=false&MatchId=&Date=" .. date .. "&Time=" .. time
  return wrk.format("POST", path, nil, "")
end

function response(status, headers, body)
  statuses[status] = (statuses[status] or 0) + 1
  ok200 = statuses[200] or 0
end

function done(summary, latency, requests)
  local total = 0
  for _, thread in ipairs(threads) do total = total + (thread:get("ok200") or 0) end
  io.write(string.format("answered 200: %d\n", total))
  io.write(string.format("accepted/s: %.0f\n", total / (summary.duration / 1e6)))
  io.write(string.format("p50: %.2f ms  p99: %.2f ms\n", latency:percentile(50) / 1000, latency:percentile(99) / 1000))
end
