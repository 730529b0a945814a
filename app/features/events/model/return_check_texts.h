#pragma once

#include <QString>
#include <nlohmann/json.hpp>

// The texts of a returns check the events screen ran, from the backend's reply. Pure.

// "returnedItems" when above 0; else the "itemsCount" of every endpoint of every branch; else 0.
qint64 returnedItemsFromReturnPayload(const nlohmann::ordered_json& reply);

// The application summary, then "<n> filial(is), <n> busca(s), <n> com resposta, <n> falha(s).";
// the counts alone when there is no summary.
QString formatReturnCheckActivity(const nlohmann::ordered_json& reply);
