#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "framework/content/ArrayBase.h"
#include "framework/content/ArrayElementsReader.h"
#include "framework/content/AssetArray.h"
#include "framework/content/AssetDictionary.h"
#include "framework/content/AssetGrid.h"
#include "framework/content/AssetList.h"
#include "framework/content/DictionaryEntriesReader.h"
#include "framework/content/EnumValueReader.h"
#include "framework/content/GeneralTypes.h"
#include "framework/content/GridArrayReader.h"
#include "framework/content/ListElementsReader.h"
#include "framework/content/OptionalValueReader.h"
#include "framework/content/ReaderList.h"
#include "framework/content/RecordDeclaration.h"
#include "framework/content/RecordFieldsReader.h"
#include "framework/content/TypeCatalog.h"

namespace fw {

// Makes reader instances of the templates available under their file names, and describes the
// types they produce. T is a content handle: a value type, or std::shared_ptr<C> for a reference
// kind C, already described in the TypeCatalog (its name builds the names below).
//
//   ArrayElementsReader<N>      produces AssetArray<T>,      described as Array<N>
//   ListElementsReader<N>       produces AssetList<T>,       described as List<N>
//   DictionaryEntriesReader<K,V> produces AssetDictionary,   described as Dictionary<K,V>
//   GridArrayReader<N>          produces grids (and arrays), AssetGrid<T> described as Grid<N>
//   OptionalValueReader<N>      produces std::optional<T>,   described as Nullable<N>
//   EnumValueReader<N>          produces the enumeration N
//   RecordFieldsReader<N>       produces the described record N
class ReaderInstances {
public:
    template <typename T>
    static std::string NameOf() {
        return TypeCatalog::Instance().ForHandle<T>().name;
    }

    template <typename T>
    static void OfferArray(ReaderList& list) {
        const std::string name = NameOf<T>();
        TypeCatalog& catalog = TypeCatalog::Instance();
        GeneralTypes::Array();
        catalog.DescribeReference<AssetArray<T>>("Array<" + name + ">", "core");
        catalog.SetBase<AssetArray<T>, ArrayBase>();
        list.Add("ArrayElementsReader<" + name + ">", [] { return std::make_shared<ArrayElementsReader<T>>(); });
    }

    template <typename T>
    static void OfferList(ReaderList& list) {
        const std::string name = NameOf<T>();
        TypeCatalog::Instance().DescribeReference<AssetList<T>>("List<" + name + ">", "core");
        list.Add("ListElementsReader<" + name + ">", [] { return std::make_shared<ListElementsReader<T>>(); });
    }

    template <typename K, typename V>
    static void OfferDictionary(ReaderList& list) {
        const std::string names = NameOf<K>() + "," + NameOf<V>();
        TypeCatalog::Instance().DescribeReference<AssetDictionary<K, V>>("Dictionary<" + names + ">", "core");
        list.Add("DictionaryEntriesReader<" + names + ">",
                 [] { return std::make_shared<DictionaryEntriesReader<K, V>>(); });
    }

    // Grids of T; one-dimensional streams read by the same reader make AssetArray<T>, so the array
    // type is offered too.
    template <typename T>
    static void OfferGrid(ReaderList& list) {
        OfferArray<T>(list);
        const std::string name = NameOf<T>();
        TypeCatalog& catalog = TypeCatalog::Instance();
        catalog.DescribeReference<AssetGrid<T>>("Grid<" + name + ">", "core");
        catalog.SetBase<AssetGrid<T>, ArrayBase>();
        GeneralTypes::MarkGrid(catalog.ForHandle<std::shared_ptr<AssetGrid<T>>>());
        list.Add("GridArrayReader<" + name + ">", [] { return std::make_shared<GridArrayReader<T>>(); });
    }

    template <typename T>
    static void OfferOptional(ReaderList& list) {
        static_assert(!HandleTraits<T>::isShared, "only values can be optional");
        const std::string name = NameOf<T>();
        TypeCatalog::Instance().DescribeValue<std::optional<T>>("Nullable<" + name + ">", "core");
        list.Add("OptionalValueReader<" + name + ">", [] { return std::make_shared<OptionalValueReader<T>>(); });
    }

    // Describes the enumeration under its name and offers its reader.
    template <typename E>
    static void OfferEnum(ReaderList& list, const std::string& name, const std::string& module = "game") {
        TypeCatalog::Instance().DescribeValue<E>(name, module);
        list.Add("EnumValueReader<" + name + ">", [] { return std::make_shared<EnumValueReader<E>>(); });
    }

    // Arrays, lists and grids of T, and optionals of a value T.
    template <typename T>
    static void OfferCollections(ReaderList& list) {
        OfferList<T>(list);
        OfferGrid<T>(list);
        if constexpr (!HandleTraits<T>::isShared) {
            if (TypeCatalog::Instance().ForHandle<T>().kind == TypeKind::Value) {
                OfferOptional<T>(list);
            }
        }
    }

    // Commits R's declaration (R::ContentRecord()) and offers its record reader and collections.
    template <typename R>
    static void OfferRecord(ReaderList& list) {
        RecordDeclaration<R> declaration = R::ContentRecord();
        const std::string name = declaration.Commit().name;
        if (declaration.Kind() == TypeKind::Reference) {
            list.Add("RecordFieldsReader<" + name + ">",
                     [] { return std::make_shared<RecordFieldsReader<std::shared_ptr<R>>>(); });
            OfferCollections<std::shared_ptr<R>>(list);
        } else {
            list.Add("RecordFieldsReader<" + name + ">", [] { return std::make_shared<RecordFieldsReader<R>>(); });
            OfferCollections<R>(list);
        }
    }
};

}  // namespace fw
